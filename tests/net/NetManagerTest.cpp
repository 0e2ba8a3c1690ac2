// The network manager: dispatch of the special ids, handler choice, contained failures, the
// heartbeat, the server clock and the unanswered-request watch, against injected packets and the
// devserver, on the player's deterministic clocks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "config/records/Records.pb.h"
#include "net/NetSendUtil.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/NetPendingRequests.h"
#include "tests/net/NetManagerFixture.h"
#include "tests/net/WireBytes.h"

namespace club::test {
namespace {

using json = nlohmann::json;
using Handler = NetManager::MsgStreamCallbackDelegate;
using QVNetwork::NetPendingRequests;

constexpr std::int32_t kRequest = 10486272;  // 0x00A00200, watched
constexpr std::int32_t kReply = 10486273;

std::string PayloadText(BitMemStream* stream) {
  Bytes bytes;
  stream->SerialPB(bytes);
  return std::string(bytes.begin(), bytes.end());
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

ErrorResponse Error(int code, const std::string& message, std::optional<std::string> data) {
  ErrorResponse error;
  error.set_code(code);
  error.set_message(message);
  if (data) error.set_data(*data);
  return error;
}

class NetManagerTest : public NetManagerFixture {
 protected:
  // Host handlers for the ids that record "host:<id>:<retcode>:<payload text>".
  void RecordHost(std::vector<std::int32_t> ids) {
    for (std::int32_t id : ids) {
      net->Register(id, Handler([this](int msgId, int retcode, BitMemStream* stream) {
                      trace.push_back("host:" + std::to_string(msgId) + ":" + std::to_string(retcode) + ":" +
                                      PayloadText(stream));
                    }));
    }
  }

  std::vector<std::string> trace;
};

// Every special id in one drain: what each one does, in arrival order, and which reach handlers
// (the scripts' side of it is shown with a Lua state in NetManagerLuaTest).
TEST_F(NetManagerTest, SpecialIdsAreHandledInArrivalOrder) {
  ListenTo({100010, 100011, 100022}, trace);
  club::NodeChangeHook::Install([this](club::NodeChangeHook::Continuation done) {
    trace.push_back("LoadServerAddr");
    done();
  });
  RecordHost({NetMsgID::SC_MSG_Login_Response, NetMsgID::SC_MSG_KickoutPlayerPush,
              NetMsgID::SC_MSG_Purchase_Report_Response, NetMsgID::MSG_NetConnectFail_Notice,
              NetMsgID::MSG_NetDisconnected_Notice, NetMsgID::MSG_TimeSync_Response,
              NetMsgID::SC_MSG_ChangeServerNode_Notify, NetMsgID::MSG_Ping, NetMsgID::MSG_Error,
              NetMsgID::MSG_SocketConnect, kRequest, 10486300});
  PBPurchaseReportResponse purchase;
  purchase.set_receipt("r-1");
  PBTimeSyncResponse sync;
  sync.set_servertime(1.7e12);
  PBPing ping;
  player.Tick(1, 2.0);

  InjectNotice(NetMsgID::MSG_SocketConnect);
  Inject(NetMsgID::SC_MSG_Login_Response, Text("L"));
  Inject(NetMsgID::SC_MSG_KickoutPlayerPush, Text("K"));
  Inject(NetMsgID::SC_MSG_Purchase_Report_Response, purchase);
  Inject(NetMsgID::MSG_TimeSync_Response, sync);
  Inject(NetMsgID::SC_MSG_ChangeServerNode_Notify, Bytes{});
  Inject(NetMsgID::MSG_Ping, ping);
  Inject(NetMsgID::MSG_Error, Error(5, "no table", std::to_string(kRequest)));
  Inject(NetMsgID::MSG_Error, Error(-10009, "kicked", std::to_string(kRequest)));
  Inject(NetMsgID::MSG_Error, Error(7, "no request", std::nullopt));
  Inject(10486300, Text("other"));
  bool loggedInAfterLogin = false;
  net->Register(10486300, Handler([&](int, int, BitMemStream*) { loggedInAfterLogin = net->IsLoggedIn(); }));
  InjectNotice(NetMsgID::MSG_NetConnectFail_Notice);
  InjectNotice(NetMsgID::MSG_NetDisconnected_Notice);

  EXPECT_EQ(net->ProcessReceived(), 13);
  const std::vector<std::string> expected = {
      "host:-3:0:",   "host:10486018:0:L", "event:100011", "host:11534628:0:K",
      "event:100022", "LoadServerAddr",    "event:100010", "host:10486272:5:",
      "event:100011", "event:100010",      "event:100010",
  };
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(loggedInAfterLogin);
  EXPECT_FALSE(net->IsLoggedIn());
  EXPECT_FLOAT_EQ(TimeUtil::SyncRealtime, 2.0f);
  EXPECT_FLOAT_EQ(net->GetServerZone(), 8.0f);
  EXPECT_EQ(net->ServerTimeOffset(), 1'700'000'000'000 - 2000);
  EXPECT_TRUE(Logged("MSG_Error - Code 5 : no table 10486272"));
  EXPECT_TRUE(Logged("MSG_Error - Code 7 : no request 0"));
  EXPECT_FALSE(Logged("MSG_Error - Code -10009"));
  EXPECT_TRUE(Logged("Connect Fail!"));
  EXPECT_TRUE(Logged("Disconnected!"));
  EXPECT_TRUE(Logged("SC_MSG_Purchase_Report_Response"));
  EXPECT_TRUE(Logged("SC_MSG_ChangeServerNode_Notify"));
  // No connection is open: the handled packets are freed, none is kept in a pool.
  EXPECT_EQ(net->ReceivePoolCount(), 0u);
}

TEST_F(NetManagerTest, PurchaseReportReachesItsEventWithTheResponse) {
  std::string receipt;
  ClientEventManager::EventDelegate onReport(
      [&](ClientEvent& event) { receipt = event.GetArg<PBPurchaseReportResponse>(0).receipt(); });
  ClientEventManager::GetInstance()->AddListener(100022, onReport);
  PBPurchaseReportResponse purchase;
  purchase.set_receipt("r-42");
  Inject(NetMsgID::SC_MSG_Purchase_Report_Response, purchase);
  net->ProcessReceived();
  EXPECT_EQ(receipt, "r-42");
}

// Exactly one handler: the host's when there is one; a message without handlers is dropped.
TEST_F(NetManagerTest, TheHostHandlerTakesPrecedenceAndEmptyHandlersChangeNothing) {
  net->LuaRegister(kReply, Handler([this](int, int, BitMemStream*) { trace.push_back("lua"); }));
  Inject(kReply, Bytes{});
  net->ProcessReceived();
  net->Register(kReply, Handler([this](int, int, BitMemStream*) { trace.push_back("host"); }));
  net->Register(kReply, Handler());
  net->LuaRegister(kReply, Handler());
  Inject(kReply, Bytes{});
  Inject(kReply + 1, Bytes{});  // nobody listens
  net->ProcessReceived();
  EXPECT_EQ(trace, (std::vector<std::string>{"lua", "host"}));
}

// Whatever a packet brings, the drain goes on with the next one and every packet goes back to its
// pool.
TEST_F(NetManagerTest, GarbageAndThrowingHandlersAreContained) {
  RecordHost({kReply});
  net->Register(kRequest,
                Handler([](int, int, BitMemStream*) -> void { throw std::runtime_error("handler broke"); }));
  PBTimeSyncResponse nan;
  nan.set_servertime(std::numeric_limits<double>::quiet_NaN());
  PBPing farPing;
  farPing.mutable_timestamp()->set_seconds(-9'000'000'000'000'000);
  RawPacket abc;
  abc.mutable_rawany()->set_uri("abc");
  net->PingValue = 17;
  net->SetTimeDiff(5000, 3);

  struct Case {
    std::string name;
    Bytes body;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"not an envelope", Bytes(40, 0xFF), "msgId = ?, Deserialize error = a frame body of 40 bytes"},
      {"uri abc", Serialized(abc), "msgId = abc, Deserialize error = not a decimal message id"},
      {"purchase report", NetEnvelope::Encode(NetMsgID::SC_MSG_Purchase_Report_Response, Bytes(8, 0xFF)),
       "msgId = 21007001, Deserialize error = "},
      {"time sync", NetEnvelope::Encode(NetMsgID::MSG_TimeSync_Response, Bytes(8, 0xFF)),
       "msgId = 268570628, Deserialize error = "},
      {"time sync NaN", NetEnvelope::Encode(NetMsgID::MSG_TimeSync_Response, Serialized(nan)),
       "servertime is not a millisecond count"},
      {"ping", NetEnvelope::Encode(NetMsgID::MSG_Ping, Bytes(8, 0xFF)), "msgId = -2, Deserialize error = "},
      {"ping far away", NetEnvelope::Encode(NetMsgID::MSG_Ping, Serialized(farPing)),
       "the echoed timestamp is not this client's"},
      {"error", NetEnvelope::Encode(NetMsgID::MSG_Error, Bytes(8, 0xFF)), "msgId = -1, Deserialize error = "},
      {"error id", NetEnvelope::Encode(NetMsgID::MSG_Error, Serialized(Error(5, "m", "x1"))),
       "data is not a request id"},
      {"throwing handler", NetEnvelope::Encode(kRequest, Bytes{}),
       "msgId = 10486272, callback error = handler broke"},
      {"oversized payload", NetEnvelope::Encode(kReply, Bytes(BitMemStream::MaxPayloadLength + 1, 1)),
       "payload too long for a packet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    Inject(c.body);
    Inject(kReply, Text("after"));
    EXPECT_EQ(net->ProcessReceived(), 2);
    EXPECT_EQ(trace, std::vector<std::string>{"host:10486273:0:after"});
    EXPECT_TRUE(Logged(c.logged));
  }
  EXPECT_EQ(net->PingValue, 17);
  EXPECT_EQ(net->ServerTimeOffset(), 5000);
  // No connection is open: the handled packets are freed, none is kept in a pool.
  EXPECT_EQ(net->ReceivePoolCount(), 0u);
}

// Envelopes in every form a peer's encoder may write (fields in another order, rawAny in two
// pieces that merge, fields this client does not know, text beyond ASCII, no payload, long and
// short payloads one after the other in the same pooled packets) reach the handler with the
// payload a full parse gives.
TEST_F(NetManagerTest, EveryEnvelopeFormReachesItsHandlerWhole) {
  RecordHost({kReply});
  const std::string id = std::to_string(kReply);
  const std::string longText(300, 'L');
  struct Case {
    std::string name;
    Bytes body;
    std::string payload;
  };
  const std::vector<Case> cases = {
      {"long payload", NetEnvelope::Encode(kReply, Text(longText)), longText},
      {"short after long", NetEnvelope::Encode(kReply, Text("s")), "s"},
      {"fields reversed", Field(20, Join({Field(2, "rev"), Field(3, id), Field(1, id)})), "rev"},
      {"rawAny in two pieces", Join({Field(20, Field(1, id)), Field(20, Field(2, "two"))}), "two"},
      {"unknown field", Field(20, Join({Field(1, id), Field(2, "unk"), Varint(9 << 3), Varint(5)})), "unk"},
      {"utf-8 passThrough", Field(20, Join({Field(1, id), Field(2, "utf"), Field(3, "\xC3\xA9")})), "utf"},
      {"no payload", NetEnvelope::LocalNotice(kReply), ""},
      {"long again", NetEnvelope::Encode(kReply, Text(longText + "!")), longText + "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    Inject(c.body);
    EXPECT_EQ(net->ProcessReceived(), 1);
    EXPECT_EQ(trace, std::vector<std::string>{"host:" + id + ":0:" + c.payload});
  }
  // No connection is open: the handled packets are freed, none is kept in a pool.
  EXPECT_EQ(net->ReceivePoolCount(), 0u);
}

// Without a worker a send posts the connect-failed notice: logged out and client event 100010 on
// the next drain; a logged-in manager finds the dead worker first and drains nothing that frame.
TEST_F(NetManagerTest, SendingWithoutAConnection) {
  ListenTo({100010}, trace);
  net->Send(kRequest);
  EXPECT_TRUE(net->UpdateNetwork(0.0f));
  EXPECT_EQ(trace, std::vector<std::string>{"event:100010"});

  Inject(NetMsgID::SC_MSG_Login_Response, Bytes{});
  net->ProcessReceived();
  ASSERT_TRUE(net->IsLoggedIn());
  trace.clear();
  net->Send(kRequest);
  EXPECT_FALSE(net->UpdateNetwork(0.0f));
  EXPECT_FALSE(net->IsLoggedIn());
  EXPECT_EQ(trace, std::vector<std::string>{"event:100010"});
  // The notice of the failed send comes in the frame after; the loss may be raised twice.
  EXPECT_TRUE(net->UpdateNetwork(0.0f));
  EXPECT_EQ(EventCount(trace, 100010), 2);
}

// Replies are matched to requests in order: a watched reply removes the oldest record.
TEST_F(NetManagerTest, TheWatchListsRequestsOldestFirst) {
  EXPECT_EQ(NetPendingRequests::NameOf(NetMsgID::MSG_Ping), "MSG_Ping");
  EXPECT_EQ(NetPendingRequests::NameOf(NetMsgID::MSG_TimeSync_Request), "MSG_TimeSync_");
  EXPECT_EQ(NetPendingRequests::NameOf(kRequest), "10486272");
  net->Send(kRequest);
  net->SendProto(NetMsgID::MSG_Ping, PBPing());
  net->Send(NetMsgID::MSG_TimeSync_Request);  // not watched
  net->Send(0x00B00000);                      // outside the watched range
  EXPECT_EQ(net->UnRspMsgNames(), (std::vector<std::string>{"10486272", "MSG_Ping"}));
  Inject(kReply, Bytes{});
  net->ProcessReceived();
  EXPECT_EQ(net->UnRspMsgNames(), std::vector<std::string>{"MSG_Ping"});
  net->DisconnectServer();
  EXPECT_EQ(net->UnRspMsgCount(), 0u);
  EXPECT_TRUE(Logged("Following request have no response:\r\nMSG_Ping\r\n"));
}

// The one-line typed send goes through the single network manager.
TEST_F(NetManagerTest, NetSendUtilSendsThroughTheSingleManager) {
  NetManager* single = NetManager::GetInstance();
  EXPECT_TRUE(club::NetSendUtil::Send(NetMsgID::MSG_Ping, PBPing()));
  EXPECT_EQ(single->UnRspMsgNames(), std::vector<std::string>{"MSG_Ping"});
  EXPECT_TRUE(net->UnRspMsgNames().empty());
  single->DisconnectServer();
  EXPECT_EQ(single->UnRspMsgCount(), 0u);
}

TEST_F(NetManagerTest, ServerClockArithmetic) {
  player.Tick(1, 12.75);
  net->SetTimeDiff(1'700'000'000'000, 0);
  EXPECT_FLOAT_EQ(net->GetServerZone(), 8.0f);
  EXPECT_EQ(net->ServerTimeOffset(), 1'700'000'000'000 - 12750);
  EXPECT_EQ(net->GetCurServerTime(), 1'700'000'000'000 - 12750 + 12000);
  // The server clock read back gives the uptime cut to whole seconds.
  EXPECT_FLOAT_EQ(net->GetRealTimeFromServerTime(net->GetCurServerTime()), 12.0f);
  EXPECT_FLOAT_EQ(net->GetRealTimeFromServerTime(static_cast<double>(net->GetCurServerTime()) + 0.9), 12.0f);
  EXPECT_FLOAT_EQ(net->GetRealTimeFromServerTime(std::numeric_limits<double>::infinity()),
                  net->GetRealTimeFromServerTime(std::int64_t{0}));
  net->SetTimeDiff(0, -5);
  EXPECT_FLOAT_EQ(net->GetServerZone(), -5.0f);
}

// ---- against the devserver ----

class NetManagerServerTest : public NetManagerTest {};

TEST_F(NetManagerServerTest, RoundTripToAHostHandler) {
  DevServer server;
  server.Command({{"cmd", "on"},
                  {"id", kRequest},
                  {"action", "reply"},
                  {"reply_id", kReply},
                  {"payload_b64", Base64(Text("pong"))}});
  ASSERT_TRUE(ConnectTo(server));
  RecordHost({kReply});
  const Bytes ask = Text("ping");
  net->SendBuffer(kRequest, ask);
  EXPECT_EQ(net->UnRspMsgCount(), 1u);
  ASSERT_TRUE(Settle([&] { return !trace.empty(); }));
  EXPECT_EQ(trace, std::vector<std::string>{"host:10486273:0:pong"});
  EXPECT_EQ(net->UnRspMsgCount(), 0u);
  const json seen = server.Command({{"cmd", "wait_message"}, {"id", kRequest}});
  EXPECT_EQ(seen["message"]["raw_b64"], Base64(ask));
  EXPECT_EQ(seen["message"]["passThrough"], std::to_string(kRequest));
}

// The heartbeat carries the uptime; half the time to its echo is PingValue. The first logged-in
// frame asks for the server time at once.
TEST_F(NetManagerServerTest, HeartbeatDelayFromThePingEcho) {
  DevServer server;
  server.Command({{"cmd", "on"}, {"id", -2}, {"action", "drop"}});
  ASSERT_TRUE(ConnectTo(server));
  ASSERT_TRUE(LogIn(server));
  Frame(1.0);
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_TimeSync_Request), 1);
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_Ping), 0);
  Frame(3.0);
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_Ping), 0);
  Frame(1.0);  // uptime 5
  const json sent = server.Command({{"cmd", "wait_message"}, {"id", -2}, {"timeout_ms", 3000}});
  PBPing ping;
  const Bytes raw = FromBase64(sent["message"]["raw_b64"]);
  ASSERT_TRUE(ping.ParseFromArray(raw.data(), static_cast<int>(raw.size())));
  EXPECT_EQ(ping.timestamp().seconds(), 5);
  EXPECT_LT(ping.timestamp().nanos(), 1000);
  EXPECT_EQ(net->UnRspMsgNames(), std::vector<std::string>{"MSG_Ping"});

  player.Tick(1, 0.08);
  server.Command({{"cmd", "push"}, {"id", -2}, {"payload_b64", Base64(raw)}});
  ASSERT_TRUE(Settle([&] { return net->UnRspMsgCount() == 0; }));
  EXPECT_NEAR(net->PingValue, 40, 1);
  // The next one leaves 5 seconds after the last.
  Frame(4.0);
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_Ping), 1);
  Frame(1.0);
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_Ping), 2);
}

// A silent server: the time sync is asked again every 10 seconds, and about 10 seconds after the
// first unanswered heartbeat the watch lists what waits and raises the loss once.
TEST_F(NetManagerServerTest, SilentServerTimesOutOnce) {
  DevServer server;
  server.Command({{"cmd", "on"}, {"id", -2}, {"action", "drop"}});
  server.Command({{"cmd", "on"}, {"id", NetMsgID::MSG_TimeSync_Request}, {"action", "drop"}});
  ListenTo({100010}, trace);
  ASSERT_TRUE(ConnectTo(server));
  ASSERT_TRUE(LogIn(server));
  Frame(0.0);  // uptime 0: time sync
  for (int second = 1; second <= 15; ++second) Frame(1.0);
  EXPECT_EQ(net->UnRspMsgNames(), (std::vector<std::string>{"MSG_Ping", "MSG_Ping", "MSG_Ping"}));
  EXPECT_TRUE(trace.empty());
  Frame(1.0);  // 11 seconds after the first heartbeat
  EXPECT_EQ(trace, std::vector<std::string>{"event:100010"});
  EXPECT_TRUE(Logged("Following request have no response:\r\nMSG_Ping\r\nMSG_Ping\r\nMSG_Ping\r\n"));
  EXPECT_EQ(console.CountContaining(
                "club-client: the game server never answered: no reply within 10 s to MSG_Ping, MSG_Ping, MSG_Ping"),
            1u);
  for (int second = 17; second <= 25; ++second) Frame(1.0);
  EXPECT_EQ(EventCount(trace, 100010), 1);
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_TimeSync_Request), 3);  // at 0, 11 and 22 seconds
  EXPECT_TRUE(net->IsLoggedIn());
}

// A login request the server never answers: the watch names it, in every build, once.
TEST_F(NetManagerServerTest, ALoginNeverAnsweredIsNamedOnTheConsole) {
  DevServer server;
  constexpr std::int32_t kLogin = 0x00A00101;
  server.Command({{"cmd", "on"}, {"id", kLogin}, {"action", "drop"}});
  server.Command({{"cmd", "on"}, {"id", NetMsgID::MSG_TimeSync_Request}, {"action", "drop"}});
  ListenTo({100010}, trace);
  ASSERT_TRUE(ConnectTo(server));
  net->Send(kLogin);
  for (int second = 1; second <= 10; ++second) Frame(1.0);
  EXPECT_FALSE(console.Contains("never answered"));
  for (int second = 11; second <= 20; ++second) Frame(1.0);
  EXPECT_EQ(console.CountContaining(
                "club-client: the game server never answered the login: no reply within 10 s to 10486017"),
            1u);
  // Before the login the scripts decide what a silent server means: no loss is raised.
  EXPECT_TRUE(trace.empty());
}

// Once a time-sync reply arrives, the next request follows 300 seconds later; a script's sync
// within a second of the reply sends nothing.
TEST_F(NetManagerServerTest, ServerClockFromTheTimeSync) {
  DevServer server;
  PBTimeSyncResponse reply;
  reply.set_servertime(1'700'000'000'000.7);
  reply.set_time_zone(0);
  server.Command({{"cmd", "on"}, {"id", -2}, {"action", "drop"}});
  server.Command({{"cmd", "on"},
                  {"id", NetMsgID::MSG_TimeSync_Request},
                  {"action", "reply"},
                  {"reply_id", NetMsgID::MSG_TimeSync_Response},
                  {"payload_b64", Base64(Serialized(reply))}});
  ASSERT_TRUE(ConnectTo(server));
  ASSERT_TRUE(LogIn(server));
  net->UpdateDefultTimeout(100000);
  Frame(2.5);
  ASSERT_TRUE(Settle([&] { return net->ServerTimeOffset() != 0; }));
  EXPECT_EQ(net->ServerTimeOffset(), 1'700'000'000'000 - 2500);
  EXPECT_FLOAT_EQ(net->GetServerZone(), 8.0f);
  EXPECT_EQ(net->GetCurServerTime(), 1'700'000'000'000 - 500);
  net->TimeSync();
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_TimeSync_Request), 1);
  for (int step = 0; step < 29; ++step) Frame(10.0);  // 290.5 seconds after the reply
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_TimeSync_Request), 1);
  Frame(10.0);  // 300.5
  EXPECT_EQ(ServerCount(server, NetMsgID::MSG_TimeSync_Request), 2);
}

// The devserver cuts the link: the loss reaches client event 100010, and a new connection logs in
// and carries messages again.
TEST_F(NetManagerServerTest, ReconnectsAfterTheServerCutsTheLink) {
  DevServer server;
  server.Command({{"cmd", "on"}, {"id", kRequest}, {"action", "echo"}});
  ListenTo({100010}, trace);
  ASSERT_TRUE(ConnectTo(server));
  ASSERT_TRUE(LogIn(server));
  server.Command({{"cmd", "cut"}, {"how", "close"}});
  ASSERT_TRUE(Settle([&] { return EventCount(trace, 100010) > 0 && !net->isAlive(); }));
  EXPECT_FALSE(net->IsLoggedIn());

  ASSERT_TRUE(ConnectTo(server));
  EXPECT_EQ(connects, 2);
  ASSERT_TRUE(LogIn(server));
  RecordHost({kRequest});
  net->SendBuffer(kRequest, Text("again"));
  ASSERT_TRUE(
      Settle([&] { return std::find(trace.begin(), trace.end(), "host:10486272:0:again") != trace.end(); }));
  EXPECT_EQ(server.Command({{"cmd", "status"}})["accepted"], 2);
}

// With the packet cipher on, a frame the client cannot decipher ends the connection, and the
// failure is on the engine's error log, which every build keeps (the log manager's lines are
// silent outside debug builds).
TEST_F(NetManagerServerTest, AnUndecipherableFrameReachesTheEngineErrorLog) {
  static_assert(!AppConfig::IsDebug);
  DevServer server({"--encrypt"});
  CryptoUtil::Enabled = true;
  ListenTo({100010}, trace);
  ASSERT_TRUE(ConnectTo(server));
  server.Command({{"cmd", "garbage"}, {"size", 33}});
  ASSERT_TRUE(Settle([&] { return EventCount(trace, 100010) > 0; }));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "解密失败: "), 1u);
}

}  // namespace
}  // namespace club::test
