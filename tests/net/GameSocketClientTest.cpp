// The game socket client against the devserver and against loopback peers that misbehave.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/thread/ThreadReaper.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetDebugLog.h"
#include "net/socket/NetMsgID.h"
#include "tests/core/LogCapture.h"
#include "tests/net/DevServer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/TcpTestPeer.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

// Packs three bytes into 24 bits and reads them back as four 6-bit digits, for payloads inside
// JSON commands. {1, 2, 3} gives "AQID"; a lone {1} gives "AQ==", the missing bytes counting as
// zero bits and the padding showing how many were missing.
std::string Base64(const Bytes& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    text += table[(chunk >> 18) & 63];
    text += table[(chunk >> 12) & 63];
    text += i + 1 < bytes.size() ? table[(chunk >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? table[chunk & 63] : '=';
  }
  return text;
}

// Builds the payload by itself so that a test can compare an echoed ping byte for byte, with no
// tolerance on the time.
Bytes PingPayload(std::int64_t seconds, std::int32_t nanos) {
  PBPing ping;
  ping.mutable_timestamp()->set_seconds(seconds);
  ping.mutable_timestamp()->set_nanos(nanos);
  const std::string wire = ping.SerializeAsString();
  return Bytes(wire.begin(), wire.end());
}

// A loopback port where nothing listens.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The address was zeroed, so the port asked for is 0 and the kernel picks a free one.
  // getsockname then tells which it was, and since listen is never called a connect to it is
  // refused.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// A listener whose accept queue is full, so that further connects hang in their handshake.
struct SilentListener {
  SilentListener() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Linux still lets one finished connection wait with a backlog of 0, so it takes the two
    // fillers below to be sure that the queue is full.
    listen(fd, 0);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    for (int& filler : fillers) {
      // The fillers do not block, because one of them may itself be stuck in the handshake and
      // would hang the constructor.
      filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // Gives the loopback handshakes time to settle, so that the queue is full before a test
    // connects.
    std::this_thread::sleep_for(50ms);
  }
  ~SilentListener() {
    for (int filler : fillers) close(filler);
    close(fd);
  }
  int fd = -1;
  int port = 0;
  int fillers[2] = {-1, -1};
};

// Connects and waits until both ends know of the connection (the client's notice may come before
// the devserver has taken the connection in).
bool ConnectTo(RecordingClient& client, DevServer& server) {
  // A true result means that the worker was started, not that the peer answered; success or
  // failure arrives later as a notice. Command throws if the devserver does not see the connection
  // in time, which fails the test on the spot.
  if (!client.ConnectServer("127.0.0.1", server.SocketPort())) return false;
  if (!client.WaitFor(NetMsgID::MSG_SocketConnect)) return false;
  server.Command({{"cmd", "wait_connection"}, {"count", 1}, {"timeout_ms", 5000}});
  return true;
}

// What a client holds with no connection: its assembly buffer and small change.
constexpr std::size_t kIdleBytes = 64 * 1024;

// Both members are built afresh for each test. The log capture is declared second and therefore
// destroyed first, while the environment still stands.
class GameSocketClientTest : public ::testing::Test {
 protected:
  NetEnvironment environment;
  LogCapture log;
};

// Round trips with the cipher off and on: the ping comes back with its very timestamp, the time
// sync is answered, a pushed message arrives, and the peer saw the marker-free envelope it expects.
class RoundTripTest : public GameSocketClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoundTripTest, MessagesBothWays) {
  const bool cipher = GetParam();
  // Both ends must agree on the cipher: the devserver learns it from its argument, the client from
  // the static switch, which has to be set before the connection is made.
  DevServer server(cipher ? std::vector<std::string>{"--encrypt"} : std::vector<std::string>{});
  CryptoUtil::Enabled = cipher;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  EXPECT_TRUE(client.IsConnected());

  const Bytes ping = PingPayload(123, 456789);
  client.Send(NetMsgID::MSG_Ping, ping);
  client.Send(NetMsgID::MSG_TimeSync_Request, Bytes{});
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_Ping));
  EXPECT_EQ(Bytes(client.First(NetMsgID::MSG_Ping)->raw.begin(), client.First(NetMsgID::MSG_Ping)->raw.end()),
            ping);
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_TimeSync_Response));
  PBTimeSyncResponse sync;
  ASSERT_TRUE(sync.ParseFromString(client.First(NetMsgID::MSG_TimeSync_Response)->raw));
  // A present-day clock counted in milliseconds is above this bound and one counted in seconds is
  // far below it, so the check pins the unit without needing the exact time.
  EXPECT_GT(sync.servertime(), 1.0e12);
  EXPECT_EQ(sync.time_zone(), 8);

  // Looks at the same ping from the peer's side: id and passThrough as decimal text, and whether
  // that very message came enciphered. A client that ignored the switch would pass the echo checks
  // but not this one.
  const json seen = server.Command({{"cmd", "wait_message"}, {"id", -2}, {"timeout_ms", 3000}});
  EXPECT_EQ(seen["message"]["uri"], "-2");
  EXPECT_EQ(seen["message"]["passThrough"], "-2");
  EXPECT_EQ(seen["message"]["enciphered"], cipher);
  EXPECT_EQ(seen["message"]["raw_b64"], Base64(ping));

  server.Command({{"cmd", "push"}, {"id", 10486272}, {"payload_b64", Base64(Bytes{1, 2, 3})}});
  ASSERT_TRUE(client.WaitFor(10486272));
  EXPECT_EQ(client.First(10486272)->raw, std::string("\x01\x02\x03", 3));
  EXPECT_GT(client.GetTotalSendLength(), client.BiSendBuffer());
  EXPECT_GT(client.GetTotalRecvLength(), client.BiRecvBuffer());
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetDisconnected_Notice), 0);

  // With its default argument the call waits for the worker, so the state can be checked straight
  // away. The log check below shows that the worker stopped within that wait.
  client.DisconnectServer();
  EXPECT_FALSE(client.isAlive());
  EXPECT_EQ(client.GetTotalRecvLength(), 0);
  EXPECT_FALSE(log.AnyContains("Cannot exit working thread"));
}

INSTANTIATE_TEST_SUITE_P(Cipher, RoundTripTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(GameSocketClientTest, LargeBodiesInSmallPiecesBothWays) {
  DevServer server;
  // The transport moves at most 7 bytes a call, so prefixes and bodies are split at odd places in
  // both directions.
  auto transport = std::make_shared<ChunkedTransport>(7);
  RecordingClient client(transport);
  ASSERT_TRUE(ConnectTo(client, server));

  // A body of exactly 20000 bytes, written by the peer in 5-byte pieces and read 7 bytes at a time.
  std::size_t size = 19980;
  RawPacket packet;
  packet.mutable_rawany()->set_uri("10486301");
  // Grows the payload byte by byte until the envelope is 20000 long. Near that size the length
  // fields stay at three bytes, so a step adds exactly one byte and cannot jump over the goal. The
  // overhead is 19 bytes, so the loop stops with 19981.
  do {
    packet.mutable_rawany()->set_raw(std::string(size++, 'z'));
  } while (packet.ByteSizeLong() < 20000);
  ASSERT_EQ(packet.ByteSizeLong(), 20000u);
  const std::string raw = packet.rawany().raw();
  server.Command({{"cmd", "push"},
                  {"id", 10486301},
                  {"payload_b64", Base64(Bytes(raw.begin(), raw.end()))},
                  {"chunk", 5},
                  {"interval_ms", 0}});
  ASSERT_TRUE(client.WaitFor(10486301, 10000ms));
  EXPECT_EQ(client.First(10486301)->content.size(), 20000u);
  EXPECT_EQ(client.First(10486301)->raw, raw);
  // The assembly buffer grows to the body plus its four-byte prefix. The same check after the ping
  // shows that it does not shrink again for a small frame.
  EXPECT_EQ(client.ReceiveBufferLength(), 20004u);
  // At 7 bytes a call, 20000 bytes take at least 2858 reads. The bound proves that the small
  // pieces really were used.
  EXPECT_GT(transport->receiveCalls.load(), 20000 / 7);
  client.Send(NetMsgID::MSG_Ping, PingPayload(1, 2));
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_Ping));
  EXPECT_EQ(client.ReceiveBufferLength(), 20004u);

  // A 20000-byte payload written 7 bytes at a time comes back whole.
  server.Command({{"cmd", "on"}, {"id", 10486300}, {"action", "echo"}});
  const Bytes payload = Filled(20000);
  client.Send(10486300, payload);
  ASSERT_TRUE(client.WaitFor(10486300, 10000ms));
  EXPECT_EQ(client.First(10486300)->raw, std::string(payload.begin(), payload.end()));
  EXPECT_GT(transport->sendCalls.load(), 20000 / 7);
}

TEST_F(GameSocketClientTest, QueuedFramesGoOutInOrderBeyondThePool) {
  DevServer server;
  auto transport = std::make_shared<ChunkedTransport>(1 << 20);
  RecordingClient client(transport);
  ASSERT_TRUE(ConnectTo(client, server));
  // The worker is held in a poll while all 25 are queued, so the pool runs dry.
  transport->stallMs = 300;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!transport->stalled && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(transport->stalled);
  for (std::uint8_t i = 0; i < 25; ++i) client.Send(10486400 + i, Bytes{i});
  // The send pool holds 20 packets, so the last five sends find it empty. They are logged and sent
  // in packets of their own, not dropped.
  EXPECT_TRUE(log.AnyContains("m_TmpSendQueue is empty!"));
  // Waiting for the last id is enough, because frames leave in the order they were queued.
  server.Command({{"cmd", "wait_message"}, {"id", 10486424}, {"timeout_ms", 5000}});
  const json received = server.Command({{"cmd", "received"}});
  std::vector<int> ids;
  for (const auto& message : received["messages"]) ids.push_back(message["id"].get<int>());
  ASSERT_EQ(ids.size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], 10486400 + i);
  // The five extra packets join the pool when their frames are out: 20 + 5 = 25.
  EXPECT_TRUE(client.DrainUntil([&] { return client.SendPoolCount() == 25; }));
}

// Frames queued back to back over the real socket leave in gathered writes, the large ones
// across several of them, and the echoes come back whole and in order.
TEST_F(GameSocketClientTest, BackToBackFramesComeBackWholeAndInOrder) {
  DevServer server;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  server.Command({{"cmd", "on"}, {"id", 10486300}, {"action", "echo"}});
  std::vector<std::string> sent;
  for (std::size_t i = 0; i < 20; ++i) {
    // Even turns give 10 to 28 bytes, odd ones 41000 to 59000, so a gathered write has to deal
    // with tiny frames next to ones that it may not finish.
    Bytes payload = Filled(i % 2 == 0 ? 10 + i : 40000 + 1000 * i);
    // The frames share one id, so the first payload byte carries the turn. It lets the final
    // comparison catch echoes that changed places.
    payload[0] = static_cast<std::uint8_t>(i);
    client.Send(10486300, payload);
    sent.emplace_back(payload.begin(), payload.end());
  }
  ASSERT_TRUE(client.DrainUntil([&] { return client.Count(10486300) == 20; }, 10000ms));
  std::vector<std::string> echoed;
  for (const auto& entry : client.received) {
    if (entry.id == 10486300) echoed.push_back(entry.raw);
  }
  EXPECT_EQ(echoed, sent);
  // Twenty frames use the pool exactly. Finding 20 again means that packets whose frames took
  // several writes were returned once each.
  EXPECT_TRUE(client.DrainUntil([&] { return client.SendPoolCount() == 20; }));
}

// Every broken stream ends the connection with exactly one disconnected notice.
struct BrokenCase {
  const char* name;
  bool cipher;
  // Sent over the devserver's control port once the client is connected; it makes the devserver
  // break the stream in the way the case is named after.
  json command;
};

class BrokenStreamTest : public GameSocketClientTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStreamTest, EndsWithOneDisconnectedNotice) {
  const BrokenCase& c = GetParam();
  DevServer server(c.cipher ? std::vector<std::string>{"--encrypt"} : std::vector<std::string>{});
  CryptoUtil::Enabled = c.cipher;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  server.Command(c.command);
  ASSERT_TRUE(client.WaitEnded());
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetDisconnected_Notice));
  // A second notice could still be on its way when the first is seen. The pause and the extra
  // drain give it the chance to show up and fail the count.
  std::this_thread::sleep_for(50ms);
  client.ProcessReceived();
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetDisconnected_Notice), 1);
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetConnectFail_Notice), 0);
  // The connect notice and the disconnected notice, and no half-read or undeciphered body handed
  // on beside them.
  EXPECT_EQ(client.received.size(), 2u);
  // The connection is over: its pools are freed.
  EXPECT_EQ(client.SendPoolCount(), 0u);
  EXPECT_FALSE(client.IsConnected());
  // The client connects again after the failure.
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", server.SocketPort()));
  EXPECT_TRUE(client.WaitFor(NetMsgID::MSG_SocketConnect));
}

// The length cases are decided by the prefix alone, with no body needed: 16777217 is one more than
// the largest body allowed. The truncated and closed cases end the stream itself, and the last two
// have a valid length, so they fail when the body is deciphered.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenStreamTest,
    ::testing::Values(BrokenCase{"ZeroLength", false, {{"cmd", "send_length"}, {"length", 0}}},
                      BrokenCase{"NegativeLength", false, {{"cmd", "send_length"}, {"length", -1}}},
                      BrokenCase{
                          "MostNegativeLength", false, {{"cmd", "send_length"}, {"length", INT32_MIN}}},
                      BrokenCase{"LengthAbove16MiB", false, {{"cmd", "send_length"}, {"length", 16777217}}},
                      BrokenCase{"HugeLength", false, {{"cmd", "send_length"}, {"length", INT32_MAX}}},
                      BrokenCase{"TruncatedFrame",
                                 false,
                                 {{"cmd", "push"}, {"id", 5}, {"payload_b64", "AAAAAAAA"}, {"truncate", 9}}},
                      BrokenCase{"PeerClose", false, {{"cmd", "cut"}, {"how", "close"}}},
                      BrokenCase{"PeerReset", false, {{"cmd", "cut"}, {"how", "reset"}}},
                      BrokenCase{"UndecipherableBody", true, {{"cmd", "garbage"}, {"size", 64}}},
                      BrokenCase{"BodyNotInCipherBlocks", true, {{"cmd", "garbage"}, {"size", 33}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSocketClientTest, GarbageWithoutTheCipherIsHandedOnAsItCame) {
  DevServer server;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  server.Command({{"cmd", "garbage"}, {"size", 40}});
  // Two entries: the connect notice comes first, the garbage second. The body is not a readable
  // envelope, yet the socket layer does not judge that and keeps the connection.
  ASSERT_TRUE(client.DrainUntil([&] { return client.received.size() == 2; }));
  EXPECT_EQ(client.received[1].content, Bytes(40, 0xFF));
  EXPECT_TRUE(client.isAlive());
}

TEST_F(GameSocketClientTest, ClosedPortAndUnresolvableNameFailWithANotice) {
  // The connect failure lines looked for below belong to the debug log, so it is switched on for
  // this test and off at its end.
  NetDebugLog::Enabled = true;
  // A listening peer: a host cut at its zero byte would reach it.
  TcpTestPeer listening;
  struct Target {
    std::string host;
    int port;
    const char* logged;
  };
  // The third host is built with an explicit length of 14: 9 characters, a zero byte and 4 more.
  // Without the length the string would end at the zero and be a plain loopback address, which the
  // listening peer would answer.
  for (const Target& target :
       {Target{"127.0.0.1", ClosedPort(), "Socket connect server fail -> ConnectionRefused"},
        Target{"no-such-host.invalid", 80, "Socket connect server fail DnsAndSocket ->"},
        Target{std::string("127.0.0.1\0evil", 14), listening.Port(),
               "Socket connect server fail DnsAndSocket ->No such host is known: the name holds a zero byte"}}) {
    RecordingClient client;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.ConnectServer(target.host, target.port));
    ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetConnectFail_Notice)) << target.host;
    // The failure must come from the error itself. A client that sat out a time-out before
    // reporting it would miss this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms) << target.host;
    EXPECT_TRUE(client.WaitEnded());
    EXPECT_EQ(client.Count(NetMsgID::MSG_SocketConnect), 0);
    EXPECT_TRUE(log.AnyContains(target.logged)) << target.host;
  }
  NetDebugLog::Enabled = false;
}

// A script picks the host: the console lines of a failed or lost connection show a long one by
// its start, also where the reason repeats it.
TEST_F(GameSocketClientTest, FailureLinesShowALongHostByItsStart) {
  const std::string host = std::string(100'000, 'h') + ".invalid";
  // The host is 100000 + 8 characters long. The line shows the first 200 and then the full length,
  // so a reader still sees that it was cut.
  const std::string shown = std::string(200, 'h') + "... (100008 bytes)";
  struct Case {
    const char* name;
    bool resolves;
    const char* line;
  };
  for (const Case& c : {Case{"unresolvable", false, "club-client: the game server "},
                        Case{"lost", true, "club-client: the connection to the game server "}}) {
    SCOPED_TRACE(c.name);
    test_support::ConsoleCapture console(false);
    TcpTestPeer peer;
    RecordingClient client;
    if (c.resolves) {
      // Stands in for the name lookup: any host becomes the loopback address, so the connection
      // can succeed under a name that would never resolve.
      client.SetResolver(
          [](const std::string&) { return std::vector<IPAddress>{*IPAddress::Parse("127.0.0.1")}; });
    }
    ASSERT_TRUE(client.ConnectServer(host, peer.Port()));
    if (c.resolves) {
      ASSERT_TRUE(peer.Accept());
      ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_SocketConnect));
      // Closing from the peer's side turns the finished connection into a lost one, which prints
      // the second kind of line.
      peer.Close();
    }
    ASSERT_TRUE(client.WaitEnded());
    std::vector<std::string> lines;
    for (const std::string& text : console.Texts()) {
      if (text.starts_with(c.line)) lines.push_back(text);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, std::strlen(c.line) + shown.size()), c.line + shown);
    // Bounds the whole line, not just its start: a reason that repeated the host in full would
    // push it past 100000 characters.
    EXPECT_LT(lines[0].size(), 700u) << lines[0].substr(0, 700);
  }
}

TEST_F(GameSocketClientTest, ResolveTimeOutPostsConnectFail) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  RecordingClient client;
  // The lookup blocks until the test releases it, so the time-out passes while its thread is still
  // busy. The address it returns in the end comes too late to be used.
  client.SetResolver([&](const std::string&) {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    return std::vector<IPAddress>{*IPAddress::Parse("127.0.0.1")};
  });
  ASSERT_TRUE(client.ConnectServer("slow.example", 1));
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetConnectFail_Notice, 3000ms));
  EXPECT_TRUE(client.WaitEnded());
  // The blocked lookup cannot be interrupted, so its thread is handed to the reaper and the
  // client's own worker ends without it.
  EXPECT_GE(ThreadReaper::Instance().Count(), 1u);
  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  // Must come after the release, or it would wait for ever. It must also come before the test
  // returns, because the lookup uses the mutex, the condition and the flag on this stack frame.
  ThreadReaper::Instance().JoinAll();
  EXPECT_EQ(ThreadReaper::Instance().Count(), 0u);
}

TEST_F(GameSocketClientTest, ConnectTimeOutAndRefusedStartPostConnectFail) {
  {
    SilentListener silent;
    RecordingClient client;
    ASSERT_TRUE(client.ConnectServer("127.0.0.1", silent.port));
    // Nothing refuses this connect, so the notice has to come from the client's own time-out; 6
    // seconds leave room for that.
    ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetConnectFail_Notice, 6000ms));
    EXPECT_TRUE(client.WaitEnded());
  }
  auto transport = std::make_shared<ChunkedTransport>(1024);
  // The second way to fail: the transport turns the connect down at its start, so there is no
  // handshake to wait for. The outcome is the same notice.
  transport->refuseConnect = true;
  RecordingClient client(transport);
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", 1));
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetConnectFail_Notice));
  EXPECT_TRUE(client.WaitEnded());
}

TEST_F(GameSocketClientTest, StopDuringTheConnectIsQuiet) {
  SilentListener silent;
  RecordingClient client;
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", silent.port));
  // Lets the worker get into the hanging connect. The check that it is still alive makes sure the
  // stop really interrupts something.
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(client.isAlive());
  const auto start = std::chrono::steady_clock::now();
  client.DisconnectServer();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_FALSE(client.isAlive());
  std::this_thread::sleep_for(50ms);
  client.ProcessReceived();
  // A stop that was asked for is not a failure, so no notice of either kind is posted, even though
  // the connect never finished.
  EXPECT_TRUE(client.received.empty());
  EXPECT_FALSE(log.AnyContains("Cannot exit working thread"));
}

TEST_F(GameSocketClientTest, ConnectTwiceLeavesOneQuietWorker) {
  DevServer server;
  RecordingClient client;
  // The result is not awaited, so the second connect may find the first at any stage. It has to
  // stop that worker and keep its notice from reaching the handler, or the count below would be
  // two.
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", server.SocketPort()));
  ASSERT_TRUE(ConnectTo(client, server));
  std::this_thread::sleep_for(100ms);
  client.ProcessReceived();
  EXPECT_EQ(client.Count(NetMsgID::MSG_SocketConnect), 1);
  EXPECT_EQ(client.received.size(), 1u);
  client.Send(NetMsgID::MSG_Ping, PingPayload(5, 6));
  EXPECT_TRUE(client.WaitFor(NetMsgID::MSG_Ping));
  // Asks the peer as well: the first worker's connection must be closed there, not just forgotten
  // by the client.
  EXPECT_EQ(server.Command({{"cmd", "status"}})["connections"].size(), 1u);
}

TEST_F(GameSocketClientTest, AWorkerThatDoesNotStopInTimeIsLeftToEndOnItsOwn) {
  DevServer server;
  auto transport = std::make_shared<ChunkedTransport>(4096);
  {
    RecordingClient client(transport);
    ASSERT_TRUE(client.ConnectServer("127.0.0.1", server.SocketPort()));
    ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_SocketConnect));
    // The stall is longer than the client is willing to wait for its worker, which forces the path
    // where the thread is given up on.
    transport->stallMs = 2500;
    ASSERT_TRUE(client.DrainUntil([&] { return transport->stalled.load(); }));
    // A new worker must not start while the old one may still use the shared transport, so the
    // call gives up and returns false.
    EXPECT_FALSE(client.ConnectServer("127.0.0.1", server.SocketPort()));
    EXPECT_TRUE(log.AnyContains("Cannot exit working thread,abort it"));
    EXPECT_TRUE(log.AnyContains("GameSOcketClient:WorkingThread abort failed."));
    EXPECT_TRUE(client.isAlive());
    // Destroyed while its worker still hangs: the reaper keeps the thread, the thread its state.
  }
  EXPECT_GE(ThreadReaper::Instance().Count(), 1u);
  // Blocks until the stall has run out and the worker has ended. By then it has closed its
  // transport, which the test can still ask because it holds a share of it.
  ThreadReaper::Instance().JoinAll();
  EXPECT_FALSE(transport->IsConnected());
}

TEST_F(GameSocketClientTest, DisconnectWithoutWaitingIsQuiet) {
  DevServer server;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  // Zero means that the call returns without waiting for the worker. The worker may still be
  // running then, which is why its end is awaited separately.
  client.DisconnectServer(0);
  EXPECT_TRUE(client.WaitEnded(2000ms));
  std::this_thread::sleep_for(50ms);
  client.ProcessReceived();
  // Just the connect notice: a worker that ends after a requested stop stays quiet, also when
  // nobody waited for it.
  EXPECT_EQ(client.received.size(), 1u);
  EXPECT_FALSE(log.AnyContains("Cannot exit working thread"));
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", server.SocketPort()));
  EXPECT_TRUE(client.WaitFor(NetMsgID::MSG_SocketConnect));
}

TEST_F(GameSocketClientTest, AFrameCutShortByAStopIsFreedWithThePool) {
  DevServer server;
  auto transport = std::make_shared<ChunkedTransport>(64);
  RecordingClient client(transport);
  ASSERT_TRUE(ConnectTo(client, server));
  client.Send(10486500, Filled(2'000'000));
  // At 64 bytes a write the frame needs more than 31250 writes, so after about ten the stop is
  // sure to land in the middle of it.
  ASSERT_TRUE(client.DrainUntil([&] { return transport->sendCalls.load() > 10; }));
  // The pool holds 20 and one packet is with the worker. After the stop that packet must be freed
  // along with the rest, though its frame never finished.
  EXPECT_EQ(client.SendPoolCount(), 19u);
  client.DisconnectServer();
  EXPECT_FALSE(client.isAlive());
  EXPECT_EQ(client.SendPoolCount(), 0u);
  EXPECT_LT(client.HeldBytes(), kIdleBytes);
}

// A real TCP transport (whole sends and receives) that counts the worker's readiness questions.
class PollCountingTransport : public ChunkedTransport {
 public:
  // The limit is far above any frame, so the base class never splits a transfer and the socket
  // alone decides how much goes through.
  PollCountingTransport() : ChunkedTransport(1 << 30) {}

  // Counted on the worker's thread and read on the test's, hence atomic.
  std::atomic<int> polls{0};

  SocketReadiness PollReadiness(int microSeconds, bool wantWrite) override {
    ++polls;
    return ChunkedTransport::PollReadiness(microSeconds, wantWrite);
  }
};

// A frame larger than the peer takes in while it reads nothing: the worker waits for room (about
// one question a millisecond) instead of asking again and again with a core busy, and the frame
// still goes out whole once the peer reads.
TEST_F(GameSocketClientTest, AFrameThePeerDoesNotTakeYetLeavesTheWorkerWaiting) {
  TcpTestPeer peer;
  auto transport = std::make_shared<PollCountingTransport>();
  RecordingClient client(transport);
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", peer.Port()));
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_SocketConnect));
  const Bytes payload = Filled(1'000'000);
  client.Send(10486500, payload);
  // Time for the socket buffers on both sides to fill. The count taken next then covers a worker
  // that is already stuck, without the busy start.
  std::this_thread::sleep_for(100ms);
  const int before = transport->polls.load();
  std::this_thread::sleep_for(300ms);
  // Asking at once makes tens of thousands of questions in that time.
  EXPECT_LT(transport->polls.load() - before, 3000);
  EXPECT_TRUE(client.isAlive());
  const auto frame = peer.ReadFrame(10000ms);
  ASSERT_TRUE(frame.has_value());
  // The cipher is off, so the body must equal the plain envelope. A byte lost or sent twice when
  // the write resumed would show here.
  EXPECT_EQ(*frame, NetEnvelope::Encode(10486500, payload));
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetDisconnected_Notice), 0);
}

TEST_F(GameSocketClientTest, SendingWithoutAWorkerPostsConnectFail) {
  RecordingClient client;
  client.Send(10486017, Bytes{1});
  // No connection: the packets are made for the call and freed after it.
  EXPECT_EQ(client.SendPoolCount(), 0u);
  // The message itself is lost. What the handler gets is one local connect-fail notice, so the
  // sender learns of it on the usual road.
  EXPECT_EQ(client.ProcessReceived(), 1);
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetConnectFail_Notice), 1);
  EXPECT_EQ(client.ReceivePoolCount(), 0u);

  // Frames no peer would take are refused before they are queued.
  auto empty = client.GetSendPacket();
  // Nothing was written to the packet, so its body is empty, and a receiver would treat a zero
  // length as a broken stream. The refusal is logged but posts no notice, and the packet, whose
  // ownership moved in, is freed.
  client.SendPacket(std::move(empty));
  EXPECT_TRUE(log.AnyContains("GameSOcketClient:SendPacket refused a frame body of 0 bytes"));
  EXPECT_EQ(client.SendPoolCount(), 0u);
  EXPECT_EQ(client.ProcessReceived(), 0);
}

// A frame of exactly the largest body goes out; one byte more is refused before it is queued,
// and the connection carries on.
TEST_F(GameSocketClientTest, TheSendSideKeepsToTheFrameCap) {
  DevServer server;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  const std::size_t cap = static_cast<std::size_t>(FrameAssembler::MaxBodyLength);
  // The length fields take four bytes at this size, which makes 31 bytes of overhead with
  // eight-digit ids. The search starts at 32 below the cap, one byte short, and so ends after one
  // step.
  std::size_t size = cap - 32;
  while (NetEnvelope::Encode(10486500, Filled(size)).size() < cap) ++size;
  ASSERT_EQ(NetEnvelope::Encode(10486500, Filled(size)).size(), cap);
  ASSERT_EQ(NetEnvelope::Encode(10486501, Filled(size + 1)).size(), cap + 1);

  client.Send(10486500, Filled(size));
  client.Send(10486501, Filled(size + 1));
  // A small message behind the refused one: its arrival shows that the stream is still in step and
  // that there is nothing more to wait for.
  client.Send(10486502, Bytes{1});
  server.Command({{"cmd", "wait_message"}, {"id", 10486502}, {"timeout_ms", 20000}});
  const json received = server.Command({{"cmd", "received"}});
  std::vector<std::pair<int, std::size_t>> frames;
  for (const auto& message : received["messages"]) {
    frames.emplace_back(message["id"].get<int>(), message["body_len"].get<std::size_t>());
  }
  // The frame of cap + 1 bytes is missing between its neighbours, and the first arrived at its
  // full length.
  EXPECT_EQ(frames, (std::vector<std::pair<int, std::size_t>>{{10486500, cap}, {10486502, NetEnvelope::Encode(10486502, Bytes{1}).size()}}));
  EXPECT_TRUE(log.AnyContains("GameSOcketClient:SendPacket refused a frame body of " + std::to_string(cap + 1) +
                              " bytes"));
  EXPECT_TRUE(client.isAlive());
  // All 20 are back, so the refused packet was returned to the pool too and did not leak.
  EXPECT_TRUE(client.DrainUntil([&] { return client.SendPoolCount() == 20; }));
}

TEST_F(GameSocketClientTest, NoticesNeedTheMessageBuilder) {
  // The hook is a static that turns an id into the bytes of a notice. Without it no notice can be
  // built: the id is logged and nothing is queued, so the drain finds nothing.
  GameSocketClient::funcMessageToBytes.Set(nullptr);
  RecordingClient client;
  client.PostLocalMessage(NetMsgID::MSG_NetDisconnected_Notice);
  EXPECT_EQ(client.ProcessReceived(), 0);
  EXPECT_TRUE(log.AnyContains("SocketClient.funcMessageToBytes not implement:251658242"));
}

TEST_F(GameSocketClientTest, AHandlerFailureEndsTheDrainAndFreesThePacket) {
  struct Throwing : RecordingClient {
    void HandlePacket(BitMemStream&) override { throw std::runtime_error("handler failed"); }
  } client;
  // Two messages, so that one is still queued when the handler throws on the first.
  client.PostLocalMessage(NetMsgID::MSG_SocketConnect);
  client.PostLocalMessage(NetMsgID::MSG_SocketConnect);
  EXPECT_THROW(client.ProcessReceived(), std::runtime_error);
  // The packet in the handler's hands is released while the exception passes through. With no
  // connection there is no pool to take it back, so the count stays 0.
  EXPECT_EQ(client.ReceivePoolCount(), 0u);
  // The second message survived the first failure and reaches the handler now. After that the
  // queue is empty and the drain returns 0 without calling it.
  EXPECT_THROW(client.ProcessReceived(), std::runtime_error);
  EXPECT_EQ(client.ProcessReceived(), 0);
  EXPECT_LT(client.HeldBytes(), kIdleBytes);
}

TEST_F(GameSocketClientTest, DestroyEndsForGood) {
  DevServer server;
  RecordingClient client;
  ASSERT_TRUE(ConnectTo(client, server));
  client.DestroyThread();
  EXPECT_TRUE(client.isDestroy());
  EXPECT_FALSE(client.isAlive());
  EXPECT_FALSE(client.m_SocketBase());
  // Destroying is final, unlike DisconnectServer, after which the same client may connect again.
  EXPECT_FALSE(client.ConnectServer("127.0.0.1", server.SocketPort()));
  EXPECT_LT(client.HeldBytes(), kIdleBytes);
}

// The packet pools (200 and 20 packets of 10 KiB) exist only while a connection is open: a new
// client holds little, a connection fills them, and every way a connection ends frees them.
TEST_F(GameSocketClientTest, ThePoolsLiveAsLongAsTheConnection) {
  // (200 + 20) * 10240 = 2252800 bytes, well above kIdleBytes, so the two bounds cannot both hold
  // by accident.
  constexpr std::size_t kPools = (GameSocketClient::ReceivePoolSize + GameSocketClient::SendPoolSize) * 10240;
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing. An ASSERT that fails
    // inside one leaves just that lambda, and the checks after the call still run.
    void (*end)(RecordingClient& client, TcpTestPeer& peer);
  };
  const Case cases[] = {
      {"disconnect", [](RecordingClient& client, TcpTestPeer&) { client.DisconnectServer(); }},
      {"lost",
       [](RecordingClient& client, TcpTestPeer& peer) {
         peer.Close();
         ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetDisconnected_Notice));
         ASSERT_TRUE(client.WaitEnded());
         client.ProcessReceived();
       }},
      {"destroy", [](RecordingClient& client, TcpTestPeer&) { client.DestroyThread(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpTestPeer peer;
    RecordingClient client;
    EXPECT_LT(client.HeldBytes(), kIdleBytes);
    EXPECT_EQ(client.ReceivePoolCount() + client.SendPoolCount(), 0u);
    ASSERT_TRUE(client.ConnectServer("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_SocketConnect));
    // Checked while connected, so that the small numbers after the end prove a release and not
    // pools that were never filled.
    EXPECT_GE(client.HeldBytes(), kPools);
    c.end(client, peer);
    EXPECT_LT(client.HeldBytes(), kIdleBytes);
    EXPECT_EQ(client.ReceivePoolCount() + client.SendPoolCount(), 0u);
  }
  // Without a connection, sending and local notices make their packets as they go and free them.
  RecordingClient idle;
  idle.Send(10486017, Bytes{1});
  EXPECT_EQ(idle.ProcessReceived(), 1);
  EXPECT_EQ(idle.Count(NetMsgID::MSG_NetConnectFail_Notice), 1);
  EXPECT_LT(idle.HeldBytes(), kIdleBytes);
  // An idle client has no pools by design, so making packets one by one must not log the warning
  // meant for a pool that ran dry.
  EXPECT_FALSE(log.AnyContains("is empty!"));
}

}  // namespace
}  // namespace club::test
