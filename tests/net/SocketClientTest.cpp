// The transport-neutral socket client over real loopback TCP, against a peer that writes frames in
// pieces of any size and reads what the client sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/thread/ThreadReaper.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketClient.h"
#include "net/socket/SocketTCP.h"
#include "tests/core/LogCapture.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/TcpTestPeer.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

using namespace std::chrono_literals;
using Tessor::Engine::QVNetwork::SocketClient;
constexpr std::int32_t kConnected = -3;

// Notice bodies are 'N' and the id (little-endian), so a test tells them from peer frames.
Bytes NoticeBody(std::int32_t id) {
  const auto value = static_cast<std::uint32_t>(id);
  return Bytes{'N', static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::optional<std::int32_t> NoticeId(const Bytes& body) {
  if (body.size() != 5 || body[0] != 'N') return std::nullopt;
  return static_cast<std::int32_t>(body[1] | body[2] << 8 | body[3] << 16 | static_cast<std::uint32_t>(body[4]) << 24);
}

// A frame body that never reads as a notice.
Bytes Body(std::size_t size, std::uint8_t seed) {
  Bytes body(size);
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(seed + i * 13);
  if (!body.empty()) body[0] = 0xAB;
  return body;
}

class Client : public SocketClient {
 public:
  explicit Client(std::shared_ptr<SocketBase> transport = std::make_shared<SocketTCP>())
      : SocketClient(kConnected, std::move(transport)) {}

  bool HandlePacket(BitMemStream& packet) override {
    Bytes content = packet.GetContent();
    if (const auto id = NoticeId(content)) {
      notices.push_back(*id);
    } else {
      frames.push_back(std::move(content));
    }
    return true;
  }

  int Count(std::int32_t id) const { return static_cast<int>(std::count(notices.begin(), notices.end(), id)); }

  template <typename Pred>
  bool DrainUntil(Pred pred, std::chrono::milliseconds timeout = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      ProcessReceived();
      if (pred()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(2ms);
    }
  }
  bool WaitFor(std::int32_t id, std::chrono::milliseconds timeout = 5000ms) {
    return DrainUntil([&] { return Count(id) > 0; }, timeout);
  }
  bool WaitEnded(std::chrono::milliseconds timeout = 5000ms) {
    return DrainUntil([&] { return !isAlive(); }, timeout);
  }
  void Send(const Bytes& body) {
    PacketPtr packet = GetSendPacket();
    packet->WriteBytes(body);
    SendPacket(std::move(packet));
  }

  std::vector<std::int32_t> notices;
  std::vector<Bytes> frames;
};

class SocketClientTest : public ::testing::Test {
 protected:
  SocketClientTest() { SocketClient::funcMessageToBytes.Set(&NoticeBody); }
  ~SocketClientTest() override { SocketClient::funcMessageToBytes.Set(nullptr); }

  // Connects the client to the peer and waits for both ends.
  void Connect(Client& client) {
    ASSERT_TRUE(client.ConnectServer("127.0.0.1", peer.Port()));
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(client.WaitFor(kConnected));
  }

  LogCapture log;
  test_support::ConsoleCapture console{false};
  TcpTestPeer peer;
};

// A loopback port where nothing listens.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(SocketClientTest, FramesAreAssembledHoweverTheBytesArrive) {
  Client client;
  Connect(client);
  // One frame a byte at a time, prefix included.
  const Bytes slow = Body(23, 1);
  peer.Write(TcpTestPeer::Frame(slow), 1, 2ms);
  // Two frames in one write.
  Bytes both = TcpTestPeer::Frame(Body(7, 2));
  const Bytes second = TcpTestPeer::Frame(Body(300, 3));
  both.insert(both.end(), second.begin(), second.end());
  peer.Write(both);
  // A body larger than the first buffer grows it to the body plus its prefix.
  const Bytes large = Body(30000, 4);
  peer.Write(TcpTestPeer::Frame(large), 1000);
  ASSERT_TRUE(client.DrainUntil([&] { return client.frames.size() == 4; }));
  EXPECT_EQ(client.frames[0], slow);
  EXPECT_EQ(client.frames[1], Body(7, 2));
  EXPECT_EQ(client.frames[2], Body(300, 3));
  EXPECT_EQ(client.frames[3], large);
  EXPECT_EQ(client.ReceiveBufferLength(), 30004u);
  // The bytes are handed on as they came: the counters saw every byte.
  const int wire = (4 + 23) + (4 + 7) + (4 + 300) + (4 + 30000);
  EXPECT_EQ(client.BiRecvBuffer(), wire);
  EXPECT_GT(client.GetTotalRecvLength(), wire + 40 * 4);

  // And the other way: frames written by the client reach the peer whole.
  client.Send(large);
  client.Send(slow);
  EXPECT_EQ(peer.ReadFrame(), large);
  EXPECT_EQ(peer.ReadFrame(), slow);
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetDisconnected_Notice), 0);
}

// Every broken stream ends the connection with exactly one disconnected notice, and the client
// can connect again.
struct BrokenCase {
  const char* name;
  Bytes bytes;
  bool reset;
};

class SocketClientBrokenStreamTest : public SocketClientTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(SocketClientBrokenStreamTest, EndsWithOneDisconnectedNotice) {
  Client client;
  Connect(client);
  peer.Write(GetParam().bytes);
  std::this_thread::sleep_for(20ms);
  peer.Close(GetParam().reset);
  ASSERT_TRUE(client.WaitEnded());
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetDisconnected_Notice));
  std::this_thread::sleep_for(30ms);
  client.ProcessReceived();
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetDisconnected_Notice), 1);
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetConnectFail_Notice), 0);
  EXPECT_TRUE(client.frames.empty());
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.ReceivePoolCount(), 200u);
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", peer.Port()));
  ASSERT_TRUE(peer.Accept());
  EXPECT_TRUE(client.DrainUntil([&] { return client.Count(kConnected) == 2; }));
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SocketClientBrokenStreamTest,
    ::testing::Values(BrokenCase{"ZeroLength", TcpTestPeer::Prefix(0), false},
                      BrokenCase{"NegativeLength", TcpTestPeer::Prefix(-1), false},
                      BrokenCase{"MostNegativeLength", TcpTestPeer::Prefix(INT32_MIN), false},
                      BrokenCase{"LengthAbove16MiB", TcpTestPeer::Prefix(16 * 1024 * 1024 + 1), false},
                      BrokenCase{"TruncatedFrame", Concat(TcpTestPeer::Prefix(100), Bytes(40, 0xAB)), false},
                      BrokenCase{"GarbageThenClose", Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, false},
                      BrokenCase{"PeerClose", Bytes{}, false},
                      BrokenCase{"PeerReset", Bytes{}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocketClientTest, ConnectFailuresPostTheConnectFailedNotice) {
  struct Target {
    const char* name;
    std::string host;
    int port;
    bool refuseStart;
    const char* logged;
  };
  for (const Target& target : {
           Target{"refused", "127.0.0.1", ClosedPort(), false, "Socket connect server fail -> ConnectionRefused"},
           Target{"unknown name", "no-such-host.invalid", 80, false, "Socket connect server fail DnsAndSocket ->"},
           Target{"connect not started", "127.0.0.1", 1, true, "ConnectAsync false:127.0.0.1:1"},
       }) {
    auto transport = std::make_shared<ChunkedTransport>(1 << 16);
    transport->refuseConnect = target.refuseStart;
    Client client(transport);
    ASSERT_TRUE(client.ConnectServer(target.host, target.port)) << target.name;
    ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetConnectFail_Notice)) << target.name;
    EXPECT_TRUE(client.WaitEnded()) << target.name;
    EXPECT_EQ(client.Count(kConnected), 0) << target.name;
    EXPECT_TRUE(console.Contains(target.logged)) << target.name;
  }
}

TEST_F(SocketClientTest, ASlowResolveEndsWithTheConnectFailedNotice) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  Client client;
  client.SetResolver([&](const std::string&) {
    std::unique_lock lock(mutex);
    released.wait(lock, [&] { return release; });
    return std::vector<IPAddress>{*IPAddress::Parse("127.0.0.1")};
  });
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(client.ConnectServer("slow.example", peer.Port()));
  ASSERT_TRUE(client.WaitFor(NetMsgID::MSG_NetConnectFail_Notice, 3000ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_TRUE(client.WaitEnded());
  EXPECT_TRUE(console.Contains("GetHostAddressesAsync fail -> timeOut"));
  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  ThreadReaper::Instance().JoinAll();
  EXPECT_EQ(ThreadReaper::Instance().Count(), 0u);
}

TEST_F(SocketClientTest, SendingWithoutAWorkerPostsConnectFailed) {
  Client client;
  client.Send(Body(10, 1));
  EXPECT_TRUE(console.Contains("SendSockMsg failed,Socket has not connected yet."));
  EXPECT_EQ(client.SendPoolCount(), 40u);
  EXPECT_EQ(client.ProcessReceived(), 1);
  EXPECT_EQ(client.notices, std::vector<std::int32_t>{NetMsgID::MSG_NetConnectFail_Notice});
  EXPECT_EQ(client.ReceivePoolCount(), 200u);
}

TEST_F(SocketClientTest, ConnectTwiceLeavesOneWorker) {
  Client client;
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", peer.Port()));
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", peer.Port()));
  ASSERT_TRUE(client.WaitFor(kConnected));
  std::this_thread::sleep_for(50ms);
  client.ProcessReceived();
  EXPECT_EQ(client.Count(kConnected), 1);
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetDisconnected_Notice), 0);
  EXPECT_EQ(client.Count(NetMsgID::MSG_NetConnectFail_Notice), 0);
  // The first connection, if it came up at all, was closed: the frame comes on the second.
  client.Send(Body(12, 5));
  int served = 0;
  for (int accepted = 0; accepted < 2 && served == 0 && peer.Accept(1000ms); ++accepted) {
    if (peer.ReadFrame(1000ms) == Body(12, 5)) ++served;
  }
  EXPECT_EQ(served, 1);
  EXPECT_TRUE(client.isAlive());
}

TEST_F(SocketClientTest, DisconnectIsQuietWithAndWithoutAWait) {
  for (const int timeoutMs : {0, 1000}) {
    Client client;
    Connect(client);
    const auto start = std::chrono::steady_clock::now();
    client.DisconnectServer(timeoutMs);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms) << timeoutMs;
    if (timeoutMs > 0) {
      EXPECT_FALSE(client.isAlive());
    }
    EXPECT_TRUE(client.WaitEnded(2000ms)) << timeoutMs;
    std::this_thread::sleep_for(30ms);
    client.ProcessReceived();
    EXPECT_EQ(client.notices, std::vector<std::int32_t>{kConnected}) << timeoutMs;
    EXPECT_FALSE(console.Contains("Cannot exit working thread")) << timeoutMs;
    EXPECT_FALSE(peer.ReadFrame(500ms)) << "the peer sees the connection end";
  }
}

TEST_F(SocketClientTest, FiftyQueuedFramesGoOutInOrderBeyondThePool) {
  auto transport = std::make_shared<ChunkedTransport>(1 << 20);
  Client client(transport);
  Connect(client);
  // The worker is held in a poll while all 50 are queued, so the pool of 40 runs dry.
  transport->stallMs = 300;
  ASSERT_TRUE(client.DrainUntil([&] { return transport->stalled.load(); }));
  for (std::uint8_t i = 0; i < 50; ++i) client.Send(Body(8, i));
  EXPECT_TRUE(log.AnyContains("m_TmpSendQueue is empty!"));
  for (std::uint8_t i = 0; i < 50; ++i) ASSERT_EQ(peer.ReadFrame(), Body(8, i)) << int{i};
  EXPECT_TRUE(client.DrainUntil([&] { return client.SendPoolCount() == 50; }));
}

TEST_F(SocketClientTest, WithoutTheBuilderEveryNoticeIsAnErrorLine) {
  SocketClient::funcMessageToBytes.Set(nullptr);
  Client client;
  for (const std::int32_t id :
       {NetMsgID::MSG_NetConnectFail_Notice, NetMsgID::MSG_NetDisconnected_Notice, kConnected}) {
    client.PostLocalMessage(id);
    EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                      "SocketClient.funcMessageToBytes not implement : " + std::to_string(id)),
              1u);
  }
  // A worker's notices too: this connect fails.
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", ClosedPort()));
  ASSERT_TRUE(client.WaitEnded());
  EXPECT_EQ(console.CountContaining("SocketClient.funcMessageToBytes not implement : 251658241"), 2u);
  EXPECT_EQ(client.ProcessReceived(), 0);
  EXPECT_TRUE(client.notices.empty());
}

TEST_F(SocketClientTest, AThrowingHandlerIsLoggedAndTheDrainGoesOn) {
  struct Throwing : Client {
    bool HandlePacket(BitMemStream& packet) override {
      if (++calls == 1) throw std::runtime_error("handler failed");
      return Client::HandlePacket(packet);
    }
    int calls = 0;
  } client;
  client.PostLocalMessage(NetMsgID::MSG_NetConnectFail_Notice);
  client.PostLocalMessage(NetMsgID::MSG_NetDisconnected_Notice);
  EXPECT_EQ(client.ProcessReceived(), 2);
  EXPECT_EQ(client.notices, std::vector<std::int32_t>{NetMsgID::MSG_NetDisconnected_Notice});
  EXPECT_TRUE(console.Contains("handler failed"));
  EXPECT_EQ(client.ReceivePoolCount(), 200u);
}

// Counts the worker's clock ticks and readiness questions over a real TCP socket.
class RecordingTransport : public SocketBase {
 public:
  std::atomic<int> ticks{0};
  std::atomic<int> pollReads{0};
  std::atomic<bool> clockWentBack{false};

  bool RecreateSocket(int family) override { return inner_.RecreateSocket(family); }
  bool IsConnected() override { return inner_.IsConnected(); }
  void Close() override { inner_.Close(); }
  int SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int flags) override {
    return inner_.SocketSend(buffer, offset, size, flags);
  }
  int SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int flags) override {
    return inner_.SocketReceive(buffer, offset, size, flags);
  }
  bool Poll(int microSeconds, SelectMode mode) override { return inner_.Poll(microSeconds, mode); }
  bool SocketPollRead() override {
    ++pollReads;
    return inner_.SocketPollRead();
  }
  bool ConnectAsync(SocketConnectArgs& args) override { return inner_.ConnectAsync(args); }
  void Tick(std::int64_t ms) override {
    if (ms < last_) clockWentBack = true;
    last_ = ms;
    ++ticks;
  }
  void Shutdown() override { inner_.Shutdown(); }

 private:
  SocketTCP inner_;
  std::int64_t last_ = 0;
};

TEST_F(SocketClientTest, TheTransportIsTickedAndAskedOnEveryPass) {
  auto transport = std::make_shared<RecordingTransport>();
  Client client(transport);
  Connect(client);
  peer.Write(TcpTestPeer::Frame(Body(50, 9)));
  ASSERT_TRUE(client.DrainUntil([&] { return client.frames.size() == 1; }));
  std::this_thread::sleep_for(100ms);
  client.DisconnectServer();
  EXPECT_GE(transport->ticks.load(), 5);
  EXPECT_FALSE(transport->clockWentBack.load());
  // One readiness question per pass (the pass that sees the stop asks nothing).
  EXPECT_GE(transport->pollReads.load(), transport->ticks.load() - 1);
  EXPECT_LE(transport->pollReads.load(), transport->ticks.load());
}

TEST_F(SocketClientTest, ADestroyedClientHandsItsRunningWorkerToTheReaper) {
  auto transport = std::make_shared<ChunkedTransport>(4096);
  {
    Client client(transport);
    Connect(client);
    // Longer than the destructor's wait.
    transport->stallMs = 2500;
    ASSERT_TRUE(client.DrainUntil([&] { return transport->stalled.load(); }));
  }
  EXPECT_GE(ThreadReaper::Instance().Count(), 1u);
  ThreadReaper::Instance().JoinAll();
  EXPECT_EQ(ThreadReaper::Instance().Count(), 0u);
  // The worker closed its own socket as it ended, and posted nothing to a client that is gone.
  EXPECT_FALSE(transport->IsConnected());
}

}  // namespace
}  // namespace club::test
