// The script tables of the game connection and of the HTTP accessor manager, used from Lua as a
// script author would: wrong counts and kinds, nil objects, and real loopback peers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/AppConfig.h"
#include "net/http/HttpAccessorManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "update/ServiceManager.h"
#include "net/socket/NetMsgID.h"
#include "platform/bridge/Texts.h"
#include "tests/net/NetLuaFixture.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;
using Tessor::Engine::QVNetwork::GameSocketClient;
using TessorEngine::Http::HttpAccessorManager;

// The reply id is the request id plus one: 10486272 is 0x00A00200 and its reply is 0x00A00201.
constexpr std::int32_t kRequest = 10486272;
constexpr std::int32_t kReply = 10486273;

// The client's full script name as the bindings print it. It goes into the expected constructor
// errors and into the "got ..." part of a wrong-type error, so it has to match the registered name
// letter for letter.
constexpr const char* kClient = "Tessor.Engine.QVNetwork.GameSocketClient";

// Runs scripts against the fixture's own manager, published to Lua as the global net, so a test
// can inject and drain from C++ and look at the result from Lua. The two class tables get short
// global names, and the static message builder is put back after each test.
class NetScriptTablesTest : public NetLuaFixture {
 protected:
  void SetUp() override {
    NetLuaFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    SetGlobal("net", net.get());
    Run("GameSocketClient = Tessor.Engine.QVNetwork.GameSocketClient NetManager = QVNetwork.NetManager");
  }
  void TearDown() override {
    // The builder is a static member and outlives the test that changes it. MessageBuilderVariable
    // sets it to nil, and if that test stopped before its restore, later tests in the same process
    // would send without a builder.
    GameSocketClient::funcMessageToBytes.Set(&NetEnvelope::LocalNotice);
    NetLuaFixture::TearDown();
  }
};

TEST_F(NetScriptTablesTest, SocketClientConstructorAndItsMisuse) {
  Run("c = GameSocketClient.New(-3, nil)");
  // The first constructor argument comes back as the connect id. It is the id under which the
  // MSG_SocketConnect notice shows up in the traces of NetManagerTest.
  EXPECT_EQ(Eval("c.NetConnectedMsgID"), "-3");
  EXPECT_EQ(Eval("c.isAlive"), "false");
  EXPECT_EQ(Eval("c.m_SocketBase"), "nil");
  // Two clients made from equal arguments are still two objects. rawequal compares identity and
  // ignores an __eq metamethod, which == would consult.
  EXPECT_EQ(Eval("rawequal(c, GameSocketClient.New(-3, nil))"), "false");
  const std::string ctor = texts::InvalidCtorArguments(kClient);
  for (const char* code : {"GameSocketClient.New(1)", "GameSocketClient.New(1, nil, nil)", "GameSocketClient.New()"}) {
    // rfind with start position 0 can match at the very beginning and nowhere else, so a result of
    // 0 means "starts with". The text after the prefix is left open. On a failure the streamed
    // part runs the script code a second time.
    EXPECT_EQ(ErrorOf(code).rfind(ctor, 0), 0u) << code << ": " << ErrorOf(code);
  }
  // With the right count of two arguments the kinds are checked one by one. New is called with a
  // dot, so its first argument is #1; in calls with a colon the object itself takes #1 and the
  // first written argument is #2.
  EXPECT_EQ(ErrorOf("GameSocketClient.New('x', nil)"), "bad argument #1 to 'New' (number expected, got string)");
  EXPECT_EQ(ErrorOf("GameSocketClient.New(1, {})").rfind("bad argument #2 to 'New' (", 0), 0u);

  // Without a transport a connect ends in the connect-failed notice, as an unreachable server does.
  EXPECT_EQ(Eval("c:ConnectServer('127.0.0.1', 1)"), "true");
  // Borrowed from the Lua global c, which keeps the client alive while the pointer is in use.
  auto* client = GlobalValue<GameSocketClient*>("c");
  ASSERT_NE(client, nullptr);
  // ConnectServer already returned true, so the failure is not in its result: it waits as one
  // queued packet until the queue is drained.
  EXPECT_EQ(client->ProcessReceived(), 1);
  EXPECT_TRUE(Logged("GameSOcketClient:ConnectServer without a transport"));
  EXPECT_EQ(Eval("c:IsConnected()"), "false");

  // A client made by the host without a connect id.
  auto plain = std::make_shared<GameSocketClient>(std::nullopt, nullptr);
  // An absent connect id has to read as nil in a script, not as some number that could be taken
  // for a message id.
  SetGlobal("plain", plain);
  EXPECT_EQ(Eval("plain.NetConnectedMsgID"), "nil");
}

// Every variable of the client read and written through something that is no client.
TEST_F(NetScriptTablesTest, VariablesOnNothing) {
  const char* names[] = {"PingValue", "m_SocketBase", "m_RecvBuffer", "m_SendBuffer", "isDestroy",
                         "isApplicationPause", "pollSeconds", "BiRecvBuffer", "BiSendBuffer", "isAlive",
                         "NetConnectedMsgID"};
  for (const char* name : names) {
    // PingValue is looked up on the manager's table, the other names on the client's.
    const std::string table = std::string(name) == "PingValue" ? "NetManager" : "GameSocketClient";
    // The class table stands where an object should be, so there is no client to read from and the
    // error names the variable instead.
    EXPECT_EQ(ErrorOf("return " + table + "." + name), texts::AttemptToIndex(name)) << name;
    // These two are tried for reading alone; the other nine are written as well. The written 1 is
    // the wrong kind for some, such as the boolean isDestroy, yet the expected error is still the
    // missing object, so the object is checked before the value.
    if (std::string(name) != "isAlive" && std::string(name) != "NetConnectedMsgID") {
      EXPECT_EQ(ErrorOf(table + "." + name + " = 1"), texts::AttemptToIndex(name)) << name;
    }
  }
  // Members called with a nil self.
  EXPECT_EQ(ErrorOf("GameSocketClient.GetTotalRecvLength(nil)"), texts::kNullReference);
  // All four arguments are given so that the count passes and the nil self is what gets refused.
  EXPECT_EQ(ErrorOf("NetManager.DisposeMessage(nil, 1, 0, nil)"), texts::kNullReference);
  // The number in this error counts the object too: net plus the stray 1 makes 2.
  EXPECT_EQ(ErrorOf("net:GetTotalSendLength(1)"), texts::NoOverload(2));
}

// Writes go to the next connection, never into a running worker; reads are copies.
TEST_F(NetScriptTablesTest, WorkerStateReadsAndWrites) {
  Run("c = GameSocketClient.New(-3, nil)");
  // Eval takes an expression, so a row that has to assign first wraps its statements in a function
  // and calls it at once. Fractions are cut, not rounded: 3.9 reads back as 3. The 97 is the byte
  // of 'a' in 'abcd', still there after b[0] = 0 changed the copy.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"c.m_RecvBuffer.Length", "10240"},
      {"c.m_SendBuffer", "nil"},
      {"c.isDestroy", "false"},
      {"c.pollSeconds", "0"},
      {"c.BiRecvBuffer", "0"},
      {"(function() c.pollSeconds = 250 return c.pollSeconds end)()", "250"},
      {"(function() c.BiSendBuffer = 7 return c.BiSendBuffer end)()", "7"},
      {"(function() c.BiRecvBuffer = 3.9 return c.BiRecvBuffer end)()", "3"},
      {"(function() c.m_RecvBuffer = 'abcd' return c.m_RecvBuffer.Length end)()", "4"},
      {"(function() local b = c.m_RecvBuffer b[0] = 0 return c.m_RecvBuffer[0] end)()", "97"},  // a copy
      {"(function() c.m_SendBuffer = 'xy' return c.m_SendBuffer.Length end)()", "2"},
      {"(function() c.m_RecvBuffer = nil return c.m_RecvBuffer end)()", "nil"},
      {"(function() c.isApplicationPause = true return c.isApplicationPause end)()", "true"},
      {"(function() c.isDestroy = true return c.isDestroy end)()", "true"},
      {"c:ConnectServer('127.0.0.1', 1)", "false"},  // destroyed clients do not connect
      {"(function() c.isDestroy = false return c:ConnectServer('127.0.0.1', 1) end)()", "true"},
      {"c.m_RecvBuffer.Length", "10240"},  // the written nil became a fresh buffer
      {"c.m_SendBuffer", "nil"},           // the next connection starts with no frame in flight
  };
  // The rows share one client and run from top to bottom, so their order is part of the test.
  // m_RecvBuffer goes from 10240 bytes to 4, then to nil, and is back at 10240 after the connect
  // that was accepted; that connect in turn needs isDestroy set to false in the same row.
  for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  // A property write passes the object as #1 and the new value as #2, hence the #2 in each
  // message.
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"c.isDestroy = 1", "bad argument #2 to 'isDestroy' (boolean expected, got number)"},
      {"c.pollSeconds = 'x'", "bad argument #2 to 'pollSeconds' (number expected, got string)"},
      {"c.m_RecvBuffer = 5", "bad argument #2 to 'm_RecvBuffer' (string or byte[] expected, got number)"},
      {"c.m_SocketBase = c", "bad argument #2 to 'm_SocketBase' (club.SocketBase expected, got " + std::string(kClient) + ")"},
  };
  for (const auto& [code, expected] : errors) EXPECT_EQ(ErrorOf(code), expected) << code;
  // The refused write of 'x' left the value that an earlier row stored.
  EXPECT_EQ(Eval("c.pollSeconds"), "250");
}

// The process-wide builder: one proxy for the stored delegate; nil clears it; a Lua function
// cannot become one.
TEST_F(NetScriptTablesTest, MessageBuilderVariable) {
  EXPECT_EQ(Eval("type(GameSocketClient.funcMessageToBytes)"), "userdata");
  // Reading twice must give the same proxy, otherwise a script could not compare the builder or
  // recognise the one it saved.
  EXPECT_EQ(Eval("rawequal(GameSocketClient.funcMessageToBytes, GameSocketClient.funcMessageToBytes)"), "true");
  Run("saved = GameSocketClient.funcMessageToBytes");
  EXPECT_EQ(ErrorOf("GameSocketClient.funcMessageToBytes = function(id) return 'x' end"), texts::kNullReference);
  // The refused assignment must not have cleared the stored builder on its way to the error.
  EXPECT_TRUE(static_cast<bool>(GameSocketClient::funcMessageToBytes));
  EXPECT_EQ(ErrorOf("GameSocketClient.funcMessageToBytes = 5").rfind("bad argument #2 to 'funcMessageToBytes' (", 0), 0u);
  // Unlike an unregistering call on one client, this changes a static member, so the fixture's
  // manager, which the script never touched here, is affected too.
  Run("GameSocketClient.funcMessageToBytes = nil");
  EXPECT_FALSE(static_cast<bool>(GameSocketClient::funcMessageToBytes));
  EXPECT_EQ(Eval("GameSocketClient.funcMessageToBytes"), "nil");
  // A send without a worker now only says that no builder is set.
  net->Send(kRequest);
  EXPECT_TRUE(Logged("SocketClient.funcMessageToBytes not implement:"));
  // The connect-failed notice is itself made by the builder. With none set there is nothing to
  // queue, so the drain finds 0 packets.
  EXPECT_EQ(net->ProcessReceived(), 0);
  Run("GameSocketClient.funcMessageToBytes = saved");
  EXPECT_EQ(Eval("rawequal(GameSocketClient.funcMessageToBytes, saved)"), "true");
  net->Send(kRequest);
  // The same send with the builder back in place queues its notice again, which shows that the
  // saved proxy still leads to a working delegate.
  EXPECT_EQ(net->ProcessReceived(), 1);
}

// Traffic totals after a round trip (bytes plus 40 per socket call), zero after ResetData;
// isDestroy = true ends the running worker.
TEST_F(NetScriptTablesTest, TrafficTotalsAndDestroyOfARunningWorker) {
  DevServer server;
  // The reply has to be arranged on the server before the request goes out, or the request would
  // be met without it.
  server.Command({{"cmd", "on"}, {"id", kRequest}, {"action", "reply"}, {"reply_id", kReply},
                  {"payload_b64", Base64(Bytes{'o', 'k'})}});
  ASSERT_TRUE(ConnectTo(server));
  // A plain Lua function receives the payload as a string, so got can be compared with the text of
  // the reply directly.
  Run("got = nil net:Register(" + std::to_string(kReply) + ", function(id, code, bytes) got = bytes end)");
  Run("net:SendBuffer(" + std::to_string(kRequest) + ", 'q')");
  // The totals below make sense once both directions have carried data, so the test ends here if
  // the reply does not come.
  ASSERT_TRUE(Until([] { return GlobalText("got") == "ok"; }));
  const int sent = std::stoi(Eval("net:GetTotalSendLength()"));
  const int received = std::stoi(Eval("net:GetTotalRecvLength()"));
  const int sentBytes = std::stoi(Eval("net.BiSendBuffer"));
  const int receivedBytes = std::stoi(Eval("net.BiRecvBuffer"));
  EXPECT_GT(sentBytes, 0);
  EXPECT_GT(receivedBytes, 0);
  EXPECT_GT(sent, sentBytes);
  // How many socket calls a message takes is not fixed, so the test checks for a multiple of 40
  // instead of an exact total. With 30 bytes sent in two calls the total would be 110, and 110 -
  // 30 = 80 leaves no remainder. The greater-than check before it rules out zero calls, which
  // would also pass the modulo.
  EXPECT_EQ((sent - sentBytes) % 40, 0);
  EXPECT_GT(received, receivedBytes);
  EXPECT_EQ((received - receivedBytes) % 40, 0);
  Run("net:ResetData()");
  EXPECT_EQ(Eval("net:GetTotalSendLength() + net:GetTotalRecvLength() + net.BiSendBuffer"), "0");

  EXPECT_EQ(Eval("net.isAlive"), "true");
  Run("net.isDestroy = true");
  // The worker ends on its own time after the flag is set, so the state is polled rather than read
  // once.
  EXPECT_TRUE(Until([] { return Eval("net.isAlive") == "false"; }));
  // The server is still listening on this port, so the false comes from the destroyed client and
  // not from an unreachable peer.
  EXPECT_EQ(Eval("net:ConnectServer('127.0.0.1', " + std::to_string(server.SocketPort()) + ")"), "false");
}

TEST_F(NetScriptTablesTest, DisposeMessagesFromScripts) {
  // Message 7000 serves as the way in: its delegate gets a real stream and passes it on as message
  // 7001 with code 5. The plain function registered for 7001 then notes id, code and payload
  // length, while the wait function would note 'waited' if it were still registered.
  Run(R"(
    seen = {}
    net:Register(7001, function(id, code, bytes) seen[#seen + 1] = id .. ':' .. code .. ':' .. #bytes end)
    net:AddWaitResponseFunc(function() seen[#seen + 1] = 'waited' end, 7001)
    -- A host body reaches scripts only inside a stream handler: hand it on from there.
    net:LuaRegister(7000, NetManager.MsgStreamCallbackDelegate(function(id, code, stream)
      net:DisposeMessage(7001, 5, stream)
    end))
    key = nil
    net:LuaToCsRegister('Key', NetManager.MsgLuaCallbackDelegate(function(name, bytes) key = name .. ':' .. bytes end))
  )");
  Inject(7000, Bytes{'a', 'b', 'c'});
  net->ProcessReceived();
  Run("net:DoWaitResponseFuncs()");  // the reply dropped the wait functions
  // The three injected bytes arrived under the new id and code, and no 'waited' follows although
  // the wait functions were run explicitly.
  EXPECT_EQ(Eval("table.concat(seen, ' ')"), "7001:5:3");
  // The doubled backslash leaves \0 for Lua to read, so the payload is three bytes: a, zero, b. A
  // name that nobody registered passes without an error.
  Run("net:LuaToCsDisposeMessage('Key', 'a\\0b') net:LuaToCsDisposeMessage('Nobody', 'x')");
  // "Key:" has 4 characters and the payload 3, which makes 7. Had the payload been cut at its zero
  // byte, the length would be 5.
  EXPECT_EQ(Eval("#key"), "7");
  EXPECT_EQ(ErrorOf("net:LuaToCsDisposeMessage('Key', nil)"), texts::kNullReference);
  EXPECT_EQ(ErrorOf("net:DisposeMessage(7001, 0)"), texts::NoOverload(3));
  EXPECT_EQ(ErrorOf("net:DisposeMessage(7001, 0, 'x')").rfind("bad argument #4 to 'DisposeMessage' (", 0), 0u);
  Run("net:DisposeMessage(7001, 2, nil) net:CsToLuaDisposeMessage('Nobody', nil)");
  // A nil stream counts as an empty payload, so the length is 0 and the handler still runs. That
  // this is entry 2 shows that the two refused calls above reached no handler.
  EXPECT_EQ(Eval("seen[2]"), "7001:2:0");
}

TEST_F(NetScriptTablesTest, NetManagerEdgeCases) {
  // Which handler form is used depends on what the script passes: a Lua function gets the payload
  // as bytes, a delegate object gets the stream itself. Passing nil is no way to unregister, as
  // the old function must still answer 7002.
  Run(R"(
    calls = {}
    net:Register(7002, function(id, code, bytes) calls[#calls + 1] = 'function' end)
    net:Register(7002, nil)                   -- nil keeps the old one
    net:LuaRegister(7002, nil)
    net:Register(7003, NetManager.MsgStreamCallbackDelegate(function(id, code, stream)
      calls[#calls + 1] = type(stream) end))  -- a delegate takes the host form and gets the stream
  )");
  Inject(7002, Bytes{'x'});
  Inject(7003, Bytes{'y'});
  net->ProcessReceived();
  EXPECT_EQ(Eval("table.concat(calls, ' ')"), "function userdata");
  EXPECT_EQ(ErrorOf("net:Register(7004, 5)").rfind(texts::InvalidArguments("QVNetwork.NetManager", "Register"), 0), 0u);
  // Being a delegate is not enough: one of another type is refused in the same way as a number.
  EXPECT_EQ(ErrorOf("net:Register(7004, GameSocketClient.funcMessageToBytes)")
                .rfind(texts::InvalidArguments("QVNetwork.NetManager", "Register"), 0),
            0u);

  Run("net:SetTimeDiff(int64.new('1700000000000'), 0)");
  // A zone of 0 reads back as 8, while a nonzero zone such as the -5 in ServerClockArithmetic is
  // kept.
  EXPECT_EQ(Eval("net:GetServerZone()"), "8");
  // Both number forms are accepted and must agree: the fraction .7 of a millisecond is dropped
  // before the conversion.
  EXPECT_EQ(Eval("net:GetRealTimeFromServerTime(int64.new('1700000001000')) == "
                 "net:GetRealTimeFromServerTime(1700000001000.7)"),
            "true");
  // Lua itself would turn the string '1' into a number in arithmetic, but the binding does not
  // accept it for either form.
  EXPECT_EQ(ErrorOf("net:GetRealTimeFromServerTime('1')")
                .rfind(texts::InvalidArguments("QVNetwork.NetManager", "GetRealTimeFromServerTime"), 0),
            0u);
  // The time comes back as an int64 object and not as a plain Lua number.
  EXPECT_EQ(Eval("type(net:GetCurServerTime())"), "userdata");
  EXPECT_EQ(Eval("rawequal(NetManager.GetInstance(), NetManager.GetInstance())"), "true");
  // New makes a separate manager and neither returns nor replaces the shared one.
  EXPECT_EQ(Eval("rawequal(NetManager.New(), NetManager.GetInstance())"), "false");
  EXPECT_EQ(ErrorOf("NetManager.New(1)").rfind(texts::InvalidCtorArguments("QVNetwork.NetManager"), 0), 0u);
  Run("net:SendLocalMsgCode(5)");
  // The local message code puts no packet into this manager's queue.
  EXPECT_EQ(net->ProcessReceived(), 0);
  EXPECT_EQ(ErrorOf("net:SendLocalMsgCode()"), texts::NoOverload(1));
}

// A client a script makes holds little; a connection fills its pools, which the collector hears
// of, so that connected clients a loop drops are collected (their connections closed, their pools
// freed) instead of piling up until memory runs out.
TEST_F(NetScriptTablesTest, DroppedConnectedClientsAreCollected) {
  DevServer server;
  // Weak keys let the table list the managers without keeping them alive; with ordinary keys none
  // could be collected and the count below would be 40. The manager in one is left out of the
  // table, so it does not enter that count.
  Run("made = setmetatable({}, {__mode = 'k'}) one = NetManager.New()");
  const auto held = [](const char* global) { return GlobalValue<NetManager*>(global)->HeldBytes(); };
  EXPECT_LT(held("one"), 64u * 1024);
  const std::string port = std::to_string(server.SocketPort());
  Run("one:ConnectServer('127.0.0.1', " + port + ")");
  // Measured while the connection is open, since this is the size that each manager of the loop is
  // expected to reach.
  const std::size_t connected = held("one");
  EXPECT_GE(connected, 2u * 1024 * 1024);
  Run("one:DisconnectServer() one = nil");
  constexpr int kLoops = 40;
  // The local m goes out of scope after each round, so the connected manager becomes garbage
  // without a DisconnectServer. No collection is forced: the collector has to keep up by itself.
  // If it did not, 40 managers of at least 2 MiB each would hold 80 MiB or more.
  Run("for i = 1, " + std::to_string(kLoops) + " do local m = NetManager.New() made[m] = true " +
      "m:ConnectServer('127.0.0.1', " + port + ") end");
  // The clients the collector has not reached yet, and what they hold.
  lua_State* L = Lua()->GetMain();
  lua_getglobal(L, "made");
  std::size_t alive = 0;
  std::size_t bytes = 0;
  // A nil key tells lua_next to start at the first entry.
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // Drops the value and leaves the key on top, where it serves twice: it is the manager read
    // below, and lua_next needs it to find the following entry.
    lua_pop(L, 1);
    // A key the collector has finalized may still be listed; it holds no client any more.
    if (const NetManager* manager = bridge::Stack<NetManager*>::Get(L, *Lua(), -1)) {
      ++alive;
      bytes += manager->HeldBytes();
    }
  }
  // At the end lua_next has already taken the last key off the stack, so just the table is left to
  // remove.
  lua_pop(L, 1);
  // The collector works in steps and may lag behind the loop, so a few managers are allowed to
  // remain instead of none.
  EXPECT_LE(alive, 6u) << "of " << kLoops;
  EXPECT_LE(bytes, 6 * connected) << "of " << kLoops * connected;
}

// Numbers a script passes that the operation cannot use are refused, and nothing changes.
TEST_F(NetScriptTablesTest, NumbersThatDoNotFitAreRefused) {
  Run("net:SetTimeDiff(int64.new('1700000000000'), 3)");
  // Taken after a valid SetTimeDiff, so that a refused call which still altered the offset or the
  // zone would show up as a different string at the end.
  const std::string before = Eval("tostring(net:GetCurServerTime()) .. ' ' .. net:GetServerZone()");
  // The SetTimeDiff texts stop before the uptime because its value is not part of the test. The
  // bounds of Random are reported as single-precision values: -1e39 lies beyond that range of
  // about 3.4e38 and therefore appears as -Infinity.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"net:SetTimeDiff(int64.new('-9223372036854775808'), 0)",
       "NetManager.SetTimeDiff: the server time -9223372036854775808 ms minus the uptime "},
      {"net:SetTimeDiff(int64.new('9223372036854775807'), 0)",
       "NetManager.SetTimeDiff: the server time 9223372036854775807 ms minus the uptime "},
      {"Util.Random(0/0, 1)", "Util.Random: the bounds must be finite numbers, not NaN and 1"},
      {"Util.Random(1, 1/0)", "Util.Random: the bounds must be finite numbers, not 1 and Infinity"},
      {"Util.Random(-1e39, 0)", "Util.Random: the bounds must be finite numbers, not -Infinity and 0"},
  };
  for (const auto& [code, error] : refused) {
    // Compares just the expected length, so whatever follows the prefix in the real message is
    // ignored.
    EXPECT_EQ(ErrorOf(code).substr(0, error.size()), error) << code << ": " << ErrorOf(code);
  }
  EXPECT_EQ(Eval("tostring(net:GetCurServerTime()) .. ' ' .. net:GetServerZone()"), before);
  // The widest finite bounds still give a finite number between them.
  Run("r = Util.Random(-3e38, 3e38)");
  // r == r is false for NaN alone. The distance between these bounds is 6e38, more than a
  // single-precision float can hold, so a plain "max - min" in floats would already be infinite.
  EXPECT_EQ(Eval("r == r and r >= -3e38 and r <= 3e38"), "true");
  EXPECT_EQ(Eval("Util.Random(2, 2)"), "2");
}

// ---- the HTTP accessor manager ----

class HttpTableTest : public NetLuaFixture {
 protected:
  void SetUp() override {
    NetLuaFixture::SetUp();
    if (HasFatalFailure()) return;
    server = std::make_unique<DevServer>();
    // The server reports its HTTP port after starting, so the address is put together at run time.
    base = "http://127.0.0.1:" + std::to_string(server->Ports()["http"].get<int>());
    // answer appends to answers in the order the replies arrive, so an index names a certain
    // request only if the test waits for each one before starting the next.
    Run("Http = TessorEngine.Http.HttpAccessorManager base = '" + base + "' answers = {}"
        " function answer(text) answers[#answers + 1] = text end");
  }
  void TearDown() override {
    server.reset();
    NetLuaFixture::TearDown();
  }
  // Waits for n answers; they are joined with " | ".
  std::string Answers(int n) {
    // An ASSERT cannot be used in a function that returns a value. After a timeout the failure is
    // recorded and the answers received so far are returned.
    EXPECT_TRUE(Until([n] { return std::stoi(Eval("#answers")) >= n; })) << "waiting for " << n << " answers";
    return Eval("table.concat(answers, ' | ')");
  }
  // Looks at the server's own log, which shows what was really sent, including requests whose
  // answer never reaches a callback.
  nlohmann::json Requests(const std::string& path) {
    nlohmann::json found = nlohmann::json::array();
    const nlohmann::json log = server->Command({{"cmd", "http_log"}});
    for (const auto& request : log["requests"]) {
      if (request["path"] == path) found.push_back(request);
    }
    return found;
  }

  std::unique_ptr<DevServer> server;
  std::string base;
};

TEST_F(HttpTableTest, GetJsonPostAndFormPost) {
  Run("m = Http.instance");
  EXPECT_EQ(Eval("m:StartRequestJson(base .. '/test/echo?x=1', answer)"), "true");
  // The query does not tell two requests apart: x=1 and x=2 both count as /test/echo.
  EXPECT_EQ(Eval("m:StartRequestJson(base .. '/test/echo?x=2', answer)"), "false");  // same path, busy
  // Waits until the path is free again; otherwise the POST below to the same path would be refused
  // as busy.
  Answers(1);
  Run("form = engine.WebForm.New() form:AddField('a', '1') form:AddField('b', 'x y')");
  Run("HttpAccessor = TessorEngine.Http.HttpAccessor");
  // Here the callback is wrapped in a delegate, where the calls above pass the bare function. The
  // arguments after it are the time limit in milliseconds, the retry flag and the JSON body, and
  // it is the body that turns the request into a POST.
  EXPECT_EQ(Eval("m:StartRequestJson(base .. '/test/echo', HttpAccessor.ResponseDelegate(answer), 5000, false, "
                 "'{\"k\":1}')"),
            "true");
  Answers(2);
  // Despite the method's name, a form makes this a POST, as the echoed method confirms further
  // down.
  EXPECT_EQ(Eval("m:StartRequestGet(base .. '/test/echo', answer, 3000, false, form)"), "true");
  Answers(3);
  // The echo endpoint answers with a JSON description of the request it received, so the checks
  // see the method, headers and body from the server's side.
  const nlohmann::json get = nlohmann::json::parse(Eval("answers[1]"));
  EXPECT_EQ(get["method"], "GET");
  const nlohmann::json post = nlohmann::json::parse(Eval("answers[2]"));
  EXPECT_EQ(post["method"], "POST");
  EXPECT_EQ(post["body"], "{\"k\":1}");
  bool json = false;
  // Headers come as pairs of name and value, so the loop searches them instead of looking up a
  // key.
  for (const auto& header : post["headers"]) json = json || (header[0] == "Content-Type" && header[1] == "application/json");
  EXPECT_TRUE(json);
  const nlohmann::json formPost = nlohmann::json::parse(Eval("answers[3]"));
  EXPECT_EQ(formPost["method"], "POST");
  // Form encoding joins the fields in the order they were added and writes the space in 'x y' as a
  // plus sign.
  EXPECT_EQ(formPost["body"], "a=1&b=x+y");
}

TEST_F(HttpTableTest, TimeoutRetryAndNilCallback) {
  Run("m = Http.instance");
  // 500 ms is taken as a whole second, which the delayed answer misses.
  EXPECT_EQ(Eval("m:StartRequestJson(base .. '/test/delay/1500', answer, 500)"), "true");
  EXPECT_EQ(Answers(1).rfind("[error] ", 0), 0u);
  // A failing JSON POST with the retry flag is sent twice, the same both times; the callback hears once.
  EXPECT_EQ(Eval("m:StartRequestJson(base .. '/test/status/500', answer, 3000, true, '{\"n\":2}')"), "true");
  Answers(2);
  EXPECT_EQ(Eval("answers[2]:sub(1, 8)"), "[error] ");
  // Gives a second callback the chance to arrive: 30 frames of 0.02 s are 0.6 s of player time.
  // Without them the count could still be 2 simply because it was read too early.
  for (int frame = 0; frame < 30; ++frame) player.Tick(1, 0.02);
  EXPECT_EQ(Eval("#answers"), "2");
  const nlohmann::json posts = Requests("/test/status/500");
  ASSERT_EQ(posts.size(), 2u);
  for (const auto& request : posts) {
    EXPECT_EQ(request["method"], "POST");
    EXPECT_EQ(request["body_b64"], Base64(Bytes{'{', '"', 'n', '"', ':', '2', '}'}));
  }
  // Nobody hears of a request without a callback.
  EXPECT_EQ(Eval("m:StartRequestGet(base .. '/test/echo', nil)"), "true");
  // With no callback there is no answer to wait for, so the server's log proves that the request
  // went out. The frames that follow let its completion run, and that must neither fail nor add an
  // answer.
  ASSERT_TRUE(Until([&] { return Requests("/test/echo").size() == 1; }));
  for (int frame = 0; frame < 10; ++frame) player.Tick(1, 0.02);
  EXPECT_EQ(Eval("#answers"), "2");
  EXPECT_EQ(Eval("m:StartRequestJson('', answer)"), "false");  // an empty URL starts nothing
}

TEST_F(HttpTableTest, MisuseAndTheManagersLifetime) {
  Run("m = Http.instance");
  const std::string json = texts::InvalidArguments("TessorEngine.Http.HttpAccessorManager", "StartRequestJson");
  const std::string get = texts::InvalidArguments("TessorEngine.Http.HttpAccessorManager", "StartRequestGet");
  // Both methods are tried with one argument too few and one too many; each bound gives the same
  // invalid-arguments text.
  EXPECT_EQ(ErrorOf("m:StartRequestJson(base)").rfind(json, 0), 0u);
  EXPECT_EQ(ErrorOf("m:StartRequestJson(base, nil, 1, true, '', 7)").rfind(json, 0), 0u);
  EXPECT_EQ(ErrorOf("m:StartRequestGet(base)").rfind(get, 0), 0u);
  EXPECT_EQ(ErrorOf("m:StartRequestGet(base, nil, 1, true, nil, 7)").rfind(get, 0), 0u);
  // An optional argument may be left out but not passed as nil: the flag is missing in other calls
  // that succeed. It is #5 because the manager, URL, callback and time limit come before it.
  EXPECT_EQ(ErrorOf("m:StartRequestJson(base, answer, 1, nil)"),
            "bad argument #5 to 'StartRequestJson' (boolean expected, got nil)");
  EXPECT_EQ(ErrorOf("m:StartRequestGet(base, answer, 1, false, {})")
                .rfind("bad argument #6 to 'StartRequestGet' (engine.WebForm expected, got table)", 0),
            0u);
  EXPECT_EQ(ErrorOf("m:StartRequestJson(base, 5)")
                .rfind("bad argument #3 to 'StartRequestJson' (TessorEngine.Http.HttpAccessor.ResponseDelegate", 0),
            0u);
  EXPECT_EQ(ErrorOf("Http.StartRequestJson(nil, base, answer)"), texts::kNullReference);
  EXPECT_EQ(ErrorOf("m:Awake(1)"), texts::NoOverload(2));
  EXPECT_EQ(ErrorOf("engine.WebForm.New(1)").rfind(texts::InvalidCtorArguments("engine.WebForm"), 0), 0u);
  EXPECT_EQ(Eval("rawequal(Http.instance, m)"), "true");
  EXPECT_EQ(Eval("Http.instance == m"), "true");

  // The creation step from a script drops the tracking of running requests.
  EXPECT_EQ(Eval("m:StartRequestJson(base .. '/test/delay/200', answer)"), "true");
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  // Shows that the delayed request is really being tracked, so that the 0 after Awake means
  // something.
  EXPECT_EQ(manager->ActiveCount(), 1u);
  Run("m:Awake() m:Update()");
  EXPECT_EQ(manager->ActiveCount(), 0u);

  // A destroyed manager is made again on a new "HttpManager".
  engine::GameObject* old = manager->GetGameObject();
  // Destroys the object at once instead of at the end of the frame, so the next read of
  // Http.instance already has to make a new manager. The manager pointer must not be used from
  // here on.
  engine::DestroyImmediate(old);
  EXPECT_EQ(Eval("rawequal(Http.instance, m)"), "false");
  EXPECT_EQ(Eval("Http.instance.gameObject.name"), "HttpManager");
  EXPECT_NE(HttpAccessorManager::instance()->GetGameObject(), old);
  // The global m still refers to the destroyed manager. A script that kept it gets an error and is
  // not silently moved over to the new one.
  EXPECT_EQ(ErrorOf("m:StartRequestJson(base, answer)"), texts::kDestroyedObject);
}

}  // namespace
}  // namespace club::test

namespace club::test {
namespace {

// ---- the service manager ----

constexpr const char* kControl =
    "<update_control version=\"7\"><version_control><available client_top=\"114\" check_version=\"1\">"
    "<version_info client_version=\"114\" is_force=\"0\" data_version=\"10140005\" data_addr=\"{content}\"/>"
    "</available><resource_version><res_info from_version=\"10140000\" to_version=\"10140005\"/>"
    "</resource_version></version_control><client_download><platform key=\"default\" "
    "addr=\"https://store.example/{0}\"/></client_download></update_control>";

// Lets the service manager send real requests to a devserver that hands out kControl. The scripts
// collect the reported codes in the table codes.
class ServiceTableTest : public NetLuaFixture {
 protected:
  void SetUp() override {
    NetLuaFixture::SetUp();
    if (HasFatalFailure()) return;
    ServiceManager::SetPoster(nullptr);  // the real request
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    const std::filesystem::path control = std::filesystem::path(Util::DataPath()) / "control.xml";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the server on the next line is given its path.
    std::ofstream(control) << kControl;
    server = std::make_unique<DevServer>(std::vector<std::string>{"--update-control", control.string()});
    // The address is a static setting and has to point to the devserver before a script starts
    // loading.
    AppConfig::ServerAddrUrl =
        "http://127.0.0.1:" + std::to_string(server->Ports()["http"].get<int>()) + "/api/v2/get-server-addr";
    Run("codes = {} function told(code) codes[#codes + 1] = code end");
  }
  void TearDown() override {
    server.reset();
    // Undoes the static state that a test leaves in the service manager, once the server is gone
    // and before the base fixture is taken down.
    ServiceManager::ResetForTests();
    NetLuaFixture::TearDown();
  }
  // Returns the result instead of asserting it, so that the test body can stop with ASSERT_TRUE.
  // Codes beyond n also satisfy it.
  bool Told(int n) {
    return Until([n] { return std::stoi(Eval("#codes")) >= n; });
  }

  std::unique_ptr<DevServer> server;
};

TEST_F(ServiceTableTest, FreshManagerValuesAndStaticVariables) {
  Run("sm = ServiceManager.New()");
  // isFirstInstall reads back the opposite of what was written: after true it is false, and after
  // false it is true again. The rows run in order, and the isUseMobile row leaves a stored
  // preference that is checked after the loop.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"rawequal(ServiceManager.GetInstance(), ServiceManager.GetInstance())", "true"},
      {"rawequal(sm, ServiceManager.GetInstance())", "false"},
      {"sm.DataPath .. sm.ZipDataPath .. sm.CdnDataPath .. sm.ReadmeFilePath .. sm.ZipDataFoldPath", ""},
      {"sm.AppForceUpgrade", "CC_None"},
      {"type(sm.AppForceUpgrade)", "userdata"},
      {"rawequal(sm.AppForceUpgrade, ServiceManager.New().AppForceUpgrade)", "true"},
      {"sm.ResVersionInt32 .. ' ' .. sm.GetCdnDataVersion .. ' ' .. sm.ZipUpgradeVersion", "-1 -1 -1"},
      {"sm.ResVersionString", "V0.0.0.0"},
      {"sm.UpdateControlVersion", "0"},
      {"sm.IsUpgradeZip", "false"},
      {"sm.AppUpgradeAddr == ServiceManager.GetInstance().AppUpgradeAddr", "true"},
      {"sm.m_OnServiceConfLoaded", "nil"},
      {"ServiceManager.FirstInstall", "QV.FirstInstall"},
      {"ServiceManager.ClientVersionKey .. ServiceManager.ResVersionKey .. ServiceManager.CdnVersionKey",
       "ClientVersionKeyResVersionKeyCdnVersionKey"},
      {"ServiceManager.LocalResVersion", "10140000"},
      {"ServiceManager.LocalAppVersion .. ServiceManager.AppVersion", "114114"},
      {"type(ServiceManager.PackResVersion)", "userdata"},
      {"ServiceManager.StartUpdate and ServiceManager.HasInstallState and ServiceManager.HasUpdateAppState", "true"},
      {"ServiceManager.isFirstInstall", "true"},
      {"(function() ServiceManager.isFirstInstall = true return ServiceManager.isFirstInstall end)()", "false"},
      {"(function() ServiceManager.isFirstInstall = false return ServiceManager.isFirstInstall end)()", "true"},
      {"(function() ServiceManager.isUseMobile = true return ServiceManager.isUseMobile end)()", "true"},
      {"type(ServiceManager.ServiceDelegate(nil))", "userdata"},
  };
  for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  // The write went through to the stored preferences as the integer 1, not just to a variable in
  // memory.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("QV.UseMobile"), 1);
  // Instance properties need an object, so reading them through the class table fails. Static
  // functions have no self: in StartLoadServiceConf(sm, 5) the manager is #1 and the callback #2,
  // the same numbers that a call with a colon gives.
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"ServiceManager.GetInstance(1)", texts::NoOverload(1)},
      {"ServiceManager.isUseMobile = 1", "bad argument #2 to 'isUseMobile' (boolean expected, got number)"},
      {"ServiceManager.isFirstInstall = nil", "bad argument #2 to 'isFirstInstall' (boolean expected, got nil)"},
      {"return ServiceManager.DataPath", texts::AttemptToIndex("DataPath")},
      {"return ServiceManager.AppForceUpgrade", texts::AttemptToIndex("AppForceUpgrade")},
      {"ServiceManager.m_OnServiceConfLoaded = nil", texts::AttemptToIndex("m_OnServiceConfLoaded")},
      {"sm.DataPath = 'x'", "property ServiceManager.DataPath is read-only"},
      {"ServiceManager.StartLoadServiceConf(nil, nil)", std::string(texts::kNullReference)},
      {"ServiceManager.StartLoadServiceConf(sm)", texts::NoOverload(1)},
      {"ServiceManager.StartLoadServiceConf(sm, 5)",
       "bad argument #2 to 'StartLoadServiceConf' (ServiceManager.ServiceDelegate expected, got number)"},
      {"ServiceManager.FirstLoadServerAddr(QVNetwork.NetManager.New())",
       "bad argument #1 to 'FirstLoadServerAddr' (ServiceManager expected, got QVNetwork.NetManager)"},
      {"sm:LoadServerAddr(5)", "bad argument #2 to 'LoadServerAddr' (System.Action expected, got number)"},
  };
  for (const auto& [code, expected] : errors) EXPECT_EQ(ErrorOf(code).rfind(expected, 0), 0u) << code << ": " << ErrorOf(code);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("QV.UseMobile"), 1);  // the refused writes stored nothing
  EXPECT_EQ(ErrorOf("ServiceManager.New(1)").rfind(texts::InvalidCtorArguments("ServiceManager"), 0), 0u);
  // Only port 80 is left out of the configuration address.
  AppConfig::ServiceHost = "svc.example";
  AppConfig::ServicePort = 80;
  EXPECT_EQ(Eval("ServiceManager.UpdateControlUrl"), "https://svc.example/client/config?keys=bod_ndefz_diluno");
  AppConfig::ServicePort = 443;
  // The rule goes by the number 80 and not by the default port of the scheme, so 443 is written
  // out even behind https.
  EXPECT_EQ(Eval("ServiceManager.UpdateControlUrl"), "https://svc.example:443/client/config?keys=bod_ndefz_diluno");
}

// The callback hears 0 from a good configuration reply (and is dropped), -22530 from a reply
// whose update control is unusable (and stays); nil applies the reply silently.
TEST_F(ServiceTableTest, ConfigurationRepliesFromTheDevserver) {
  Run("sm = ServiceManager.New() sm:FirstLoadServerAddr() sm:StartLoadServiceConf(told)");
  // Read before waiting for the reply: the plain Lua function has been wrapped in a delegate and
  // is held while the request is under way.
  EXPECT_EQ(Eval("type(sm.m_OnServiceConfLoaded)"), "userdata");
  ASSERT_TRUE(Told(1));
  EXPECT_EQ(Eval("codes[1]"), "0");
  EXPECT_EQ(Eval("sm.m_OnServiceConfLoaded"), "nil");
  EXPECT_EQ(Eval("sm.UpdateControlVersion"), "7");
  EXPECT_EQ(Eval("sm.ResVersionInt32"), "10140005");
  // The digits of 10140005 are read as 1, 01, 40 and 005, and leading zeros are dropped.
  EXPECT_EQ(Eval("sm.ResVersionString"), "V1.1.40.5");
  // The control offers a step from 10140000, the value of LocalResVersion in the test above, to
  // 10140005.
  EXPECT_EQ(Eval("sm.IsUpgradeZip"), "true");
  EXPECT_EQ(Eval("sm.AppForceUpgrade"), "CC_None");
  EXPECT_EQ(AppConfig::SocketPort, server->Ports()["socket"].get<int>());

  // From here on the path gives a reply with code 0 and a complete set of addresses, in which val
  // is the one unusable field. The error code expected below therefore comes from the update
  // control and not from the request.
  server->Command({{"cmd", "json_on"},
                   {"path", "/api/v2/get-server-addr"},
                   {"reply", {{"code", 0}, {"msg", ""}, {"data", {{"server_addr", "127.0.0.1"},
                                                                   {"server_port", 4321},
                                                                   {"http_addr", "127.0.0.1"},
                                                                   {"http_port", 443},
                                                                   {"encrypt", false},
                                                                   {"val", "not a control"}}}}}});
  // Uses a fresh manager, because sm already holds a loaded version. The delegate is kept in cb so
  // that the test can check for the very same object afterwards.
  Run("bad = ServiceManager.New() bad:FirstLoadServerAddr() "
      "cb = ServiceManager.ServiceDelegate(told) ServiceManager.StartLoadServiceConf(bad, cb)");
  ASSERT_TRUE(Told(2));
  EXPECT_EQ(Eval("codes[2]"), "-22530");
  EXPECT_EQ(Eval("rawequal(bad.m_OnServiceConfLoaded, cb)"), "true");
  // The unusable control left the version at its initial value.
  EXPECT_EQ(Eval("bad.UpdateControlVersion"), "0");
  Run("bad.m_OnServiceConfLoaded = nil");
  EXPECT_EQ(Eval("bad.m_OnServiceConfLoaded"), "nil");

  Run("quiet = ServiceManager.New() quiet:FirstLoadServerAddr() quiet:StartLoadServiceConf(nil)");
  // No code will be reported, so the wait watches a setting that the reply carries.
  ASSERT_TRUE(Until([] { return AppConfig::SocketPort == 4321; }));
  EXPECT_EQ(Eval("#codes"), "2");
  EXPECT_EQ(Eval("quiet.m_OnServiceConfLoaded"), "nil");
}

}  // namespace
}  // namespace club::test
