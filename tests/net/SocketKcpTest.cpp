// The KCP transport over UDP loopback: against a peer driven step by step by the test (our KCP
// library on a plain UDP socket), then under SocketClient end to end against echo peers (ours,
// and the devserver's independent one), over a clean link and through a relay that loses and
// reorders datagrams.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/socket/NetMsgID.h"
#include "net/socket/SocketClient.h"
#include "net/socket/SocketKCP.h"
#include "platform/kcp/Kcp.h"
#include "tests/net/DevServer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

using namespace std::chrono_literals;
using Tessor::Engine::QVNetwork::SocketClient;
constexpr std::int32_t kConnected = -3;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

int BoundUdpSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// The other end: a UDP socket and a KCP block of our library that takes the conversation id of the
// first datagram. Pumped by the test (Pump), or by a thread of its own that echoes every message.
class KcpPeer {
 public:
  KcpPeer() : fd_(BoundUdpSocket(port_)) {}
  ~KcpPeer() {
    echo_ = std::jthread();
    if (kcp_ != nullptr) ikcp_release(kcp_);
    ::close(fd_);
  }
  KcpPeer(const KcpPeer&) = delete;
  KcpPeer& operator=(const KcpPeer&) = delete;

  int Port() const { return port_; }
  std::uint32_t Conversation() const { return conv_; }
  int DatagramsReceived() const { return datagrams_; }

  // Takes every waiting datagram (waiting at most waitMs for the first), then updates the block.
  void Pump(std::uint32_t now, int waitMs = 0) {
    std::vector<char> buffer(65536);
    for (int wait = waitMs;; wait = 0) {
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, wait) <= 0) break;
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n <= 0) break;
      ++datagrams_;
      if (kcp_ == nullptr && n >= 4) {
        std::memcpy(&conv_, buffer.data(), 4);
        kcp_ = ikcp_create(conv_, this);
        ikcp_setoutput(kcp_, &Output);
      }
      client_ = from;
      if (kcp_ != nullptr) ikcp_input(kcp_, buffer.data(), n);
    }
    if (kcp_ != nullptr) ikcp_update(kcp_, now);
  }
  // The next whole message, if one is waiting.
  std::optional<Bytes> Take() {
    if (kcp_ == nullptr || ikcp_peeksize(kcp_) < 0) return std::nullopt;
    Bytes message(static_cast<std::size_t>(ikcp_peeksize(kcp_)));
    ikcp_recv(kcp_, reinterpret_cast<char*>(message.data()), static_cast<int>(message.size()));
    return message;
  }
  void Send(const Bytes& message) {
    ikcp_send(kcp_, reinterpret_cast<const char*>(message.data()), static_cast<int>(message.size()));
  }
  // Sends a raw datagram to the client.
  void SendRaw(const Bytes& datagram) {
    ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&client_), sizeof client_);
  }

  void StartEcho() {
    echo_ = std::jthread([this](std::stop_token stop) {
      const auto start = std::chrono::steady_clock::now();
      while (!stop.stop_requested()) {
        const auto now = std::chrono::steady_clock::now() - start;
        Pump(static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()), 2);
        while (auto message = Take()) Send(*message);
      }
    });
  }

 private:
  static int Output(const char* buffer, int length, ikcpcb*, void* user) {
    auto* peer = static_cast<KcpPeer*>(user);
    return static_cast<int>(::sendto(peer->fd_, buffer, static_cast<std::size_t>(length), 0,
                                     reinterpret_cast<const sockaddr*>(&peer->client_), sizeof peer->client_));
  }

  int port_ = 0;
  int fd_;
  ikcpcb* kcp_ = nullptr;
  std::uint32_t conv_ = 0;
  sockaddr_in client_{};
  int datagrams_ = 0;
  std::jthread echo_;
};

// Connects a transport straight to a peer port, as the client's worker does.
void ConnectTransport(SocketKCP& transport, int port) {
  ASSERT_TRUE(transport.RecreateSocket(AF_INET));
  SocketConnectArgs args(IPEndPoint(*IPAddress::Parse("127.0.0.1"), port));
  ASSERT_TRUE(transport.ConnectAsync(args));
  ASSERT_TRUE(args.IsCompleted());
  ASSERT_EQ(args.Error(), SocketError::Success);
}

// Ticks the transport and pumps the peer until pred holds (bounded in turns).
template <typename Pred>
bool RunUntil(SocketKCP& transport, KcpPeer& peer, std::uint32_t& now, Pred pred) {
  for (int turn = 0; turn < 500; ++turn) {
    if (pred()) return true;
    now += 10;
    for (int i = 0; i < 8; ++i) transport.Tick(now);
    peer.Pump(now, 1);
  }
  return pred();
}

class SocketKcpTest : public ::testing::Test {
 protected:
  test_support::ConsoleCapture console{false};
};

TEST_F(SocketKcpTest, SocketLifeCycle) {
  SocketKCP transport;
  transport.Close();
  EXPECT_EQ(transport.NativeHandle(), -1);
  EXPECT_EQ(transport.TempBytes().size(), 32768u);

  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  const int first = transport.NativeHandle();
  EXPECT_FALSE(transport.RecreateSocket(AF_INET));
  EXPECT_TRUE(console.Contains("RecreateSocket m_Socket != null"));
  EXPECT_EQ(transport.NativeHandle(), first);
  EXPECT_TRUE(transport.IsConnected());
  // The first socket still carries messages both ways.
  const Bytes hello{1, 2, 3};
  EXPECT_EQ(transport.SocketSend(hello, 0, 3, 0), 3);
  std::uint32_t now = 0;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return peer.Conversation() != 0; }));
  EXPECT_EQ(peer.Conversation(), transport.ConversationId());
  EXPECT_EQ(peer.Take(), hello);

  // Every new socket gets a new conversation id; Close leaves no socket and sends nothing more.
  std::uint32_t last = transport.ConversationId();
  for (int i = 0; i < 20; ++i) {
    transport.Close();
    EXPECT_EQ(transport.NativeHandle(), -1);
    EXPECT_FALSE(transport.IsConnected());
    EXPECT_FALSE(transport.SocketPollRead());
    EXPECT_EQ(transport.SocketSend(hello, 0, 3, 0), -1);
    transport.Tick(now += 1000);
    ASSERT_TRUE(transport.RecreateSocket(AF_INET));
    EXPECT_NE(transport.ConversationId(), last);
    last = transport.ConversationId();
  }
  transport.Close();
  const int before = peer.DatagramsReceived();
  peer.Pump(now, 50);
  EXPECT_EQ(peer.DatagramsReceived(), before);
}

TEST_F(SocketKcpTest, SendHandsTheCallersBytesOverInPlace) {
  SocketKCP transport;
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  const Bytes frame = Filled(3000);
  EXPECT_EQ(transport.SocketSend(frame, 0, 3000, 0), 3000);
  EXPECT_EQ(transport.SocketSend(frame, 1000, 20, 0), 20);
  // The staging buffer was never used.
  EXPECT_EQ(transport.TempBytes(), Bytes(32768, 0));
  std::uint32_t now = 0;
  std::vector<Bytes> got;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] {
    while (auto m = peer.Take()) got.push_back(*m);
    return got.size() == 2;
  }));
  EXPECT_EQ(got[0], frame);
  EXPECT_EQ(got[1], Bytes(frame.begin() + 1000, frame.begin() + 1020));
  // A message no window could carry is a failed send, not a success.
  const Bytes huge = Filled(200000);
  EXPECT_EQ(transport.SocketSend(huge, 0, 200000, 0), -1);
  EXPECT_TRUE(console.Contains("SocketSend error"));
}

TEST_F(SocketKcpTest, MessagesAreServedWholeOverAsManyReceivesAsNeeded) {
  SocketKCP transport;
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  transport.SocketSend(Bytes{9}, 0, 1, 0);
  std::uint32_t now = 0;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return peer.Take().has_value(); }));

  const Bytes hundred = Filled(100);
  peer.Send(hundred);
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return transport.SocketPollRead(); }));
  Bytes buffer(200, 0xEE);
  // 4 asked for, 100 waiting: 4 now, the other 96 on the next call.
  ASSERT_EQ(transport.SocketReceive(buffer, 0, 4, 0), 4);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4, hundred.begin()));
  EXPECT_TRUE(transport.SocketPollRead()) << "the rest of the message waits";
  ASSERT_EQ(transport.SocketReceive(buffer, 4, 196, 0), 96);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 100, hundred.begin()));
  EXPECT_FALSE(transport.SocketPollRead());
  EXPECT_EQ(transport.SocketReceive(buffer, 0, 200, 0), 0);

  // Several whole messages fill one receive in order; a message split over calls never mixes
  // with the next one.
  peer.Send(Bytes{1, 2, 3});
  peer.Send(Bytes{4, 5, 6, 7});
  peer.Send(Bytes{8});
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return transport.SocketPollRead(); }));
  std::this_thread::sleep_for(20ms);
  for (int i = 0; i < 8; ++i) transport.Tick(now);
  Bytes got(10, 0);
  ASSERT_EQ(transport.SocketReceive(got, 0, 5, 0), 5);
  ASSERT_EQ(transport.SocketReceive(got, 5, 5, 0), 3);
  EXPECT_EQ(got, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0, 0}));
}

// One receive takes at most the bound's number of turns and logs that it stopped; the next
// receive goes on with the following message.
TEST_F(SocketKcpTest, AReceiveStopsAfterItsTurnLimit) {
  SocketKCP transport;
  transport.SetReceiveTurnsForTests(3);
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  transport.SocketSend(Bytes{9}, 0, 1, 0);
  std::uint32_t now = 0;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return peer.Take().has_value(); }));
  for (std::uint8_t i = 1; i <= 5; ++i) peer.Send(Bytes{i});
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return transport.SocketPollRead(); }));
  std::this_thread::sleep_for(20ms);
  for (int i = 0; i < 8; ++i) transport.Tick(now);
  Bytes got(10, 0);
  ASSERT_EQ(transport.SocketReceive(got, 0, 10, 0), 3);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "SocketReceive loopCheck break!"), 1u);
  ASSERT_EQ(transport.SocketReceive(got, 3, 7, 0), 2);
  EXPECT_EQ(got, (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "SocketReceive loopCheck break!"), 1u);
}

// At the real bound (1025 turns) a receive is never cut short by what KCP can keep waiting: its
// receive window holds at most 128 whole messages in the queue (and as many out of order), so a
// full window of tiny messages is taken by one receive, and a long stream arrives whole and in
// order without the stop line.
TEST_F(SocketKcpTest, AFullReceiveWindowIsTakenByOneReceiveUnderTheRealTurnLimit) {
  static_assert(SocketKCP::ReceiveTurns == 1025);
  SocketKCP transport;
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  transport.SocketSend(Bytes{9}, 0, 1, 0);
  std::uint32_t now = 0;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return peer.Take().has_value(); }));
  constexpr int Messages = 600;
  for (int i = 0; i < Messages; ++i) peer.Send(Bytes{static_cast<std::uint8_t>(i % 251)});
  // Until the receive window is shut: the peer has nothing more to send until the queue drains.
  for (int round = 0; round < 100; ++round) {
    now += 10;
    for (int i = 0; i < 8; ++i) transport.Tick(now);
    peer.Pump(now, 1);
  }
  Bytes got(Messages, 0);
  const int first = transport.SocketReceive(got, 0, Messages, 0);
  EXPECT_GE(first, 128) << "a full receive window in one receive";
  int total = first;
  for (int round = 0; round < 2000 && total < Messages; ++round) {
    now += 10;
    for (int i = 0; i < 8; ++i) transport.Tick(now);
    peer.Pump(now, 0);
    total += transport.SocketReceive(got, total, Messages - total, 0);
  }
  ASSERT_EQ(total, Messages);
  for (int i = 0; i < Messages; ++i) ASSERT_EQ(got[static_cast<std::size_t>(i)], i % 251) << i;
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "SocketReceive loopCheck break!"), 0u);
}

// The output callback that KCP calls gives -1 for what it cannot send, logging what failed: no
// transport behind the block, no datagram, a peer that refuses datagrams; a closed transport
// sends nothing.
TEST_F(SocketKcpTest, AFailingOutputCallbackGivesMinusOneAndLogs) {
  const char datagram[24] = {};
  EXPECT_EQ(SocketKCP::KcpCallBack(datagram, 24, nullptr, nullptr), -1);
  EXPECT_TRUE(console.Contains("KcpCallBack error the block has no transport"));
  SocketKCP transport;
  int port = 0;
  ::close(BoundUdpSocket(port));  // nobody behind the port: the loopback refuses the datagrams
  ConnectTransport(transport, port);
  EXPECT_EQ(SocketKCP::KcpCallBack(nullptr, 24, nullptr, &transport), -1);
  EXPECT_TRUE(console.Contains("KcpCallBack error no datagram"));
  console.Clear();
  int result = 0;
  for (int i = 0; i < 50 && result != -1; ++i) {
    result = SocketKCP::KcpCallBack(datagram, 24, nullptr, &transport);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(result, -1) << "the refusal reaches a later send";
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "KcpCallBack error "), 1u);
  transport.Close();
  console.Clear();
  EXPECT_EQ(SocketKCP::KcpCallBack(datagram, 24, nullptr, &transport), -1);
  EXPECT_EQ(console.Count(), 0u);
}

TEST_F(SocketKcpTest, AMessageLongerThanTheStagingBufferIsNeverTaken) {
  SocketKCP transport;
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  transport.SocketSend(Bytes{9}, 0, 1, 0);
  std::uint32_t now = 0;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return peer.Take().has_value(); }));
  peer.Send(Filled(40000));
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return transport.SocketPollRead(); }));
  Bytes buffer(50000);
  EXPECT_EQ(transport.SocketReceive(buffer, 0, 50000, 0), 0);
  EXPECT_TRUE(console.Contains("SocketKCP.SocketReceive peekSize(40000)>= m_TempBytes.Length(32768)"));
}

TEST_F(SocketKcpTest, ATickBeforeTheCheckTimeStillFeedsTheDatagram) {
  SocketKCP transport;
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  transport.SocketSend(Bytes{9}, 0, 1, 0);
  // The first tick updates at 0 and sends; the next update is due at 100.
  transport.Tick(0);
  peer.Pump(0, 500);
  ASSERT_EQ(peer.Take(), Bytes{9});
  // The peer's acknowledgement is taken at 10, before the check time.
  std::this_thread::sleep_for(20ms);
  transport.Tick(10);
  peer.Send(Bytes{5, 6});
  peer.Pump(200);
  std::this_thread::sleep_for(20ms);
  const int datagramsBefore = peer.DatagramsReceived();
  // At 50 no update runs, so nothing is acknowledged yet, but the datagram is taken.
  transport.Tick(50);
  EXPECT_TRUE(transport.SocketPollRead());
  peer.Pump(210, 50);
  EXPECT_EQ(peer.DatagramsReceived(), datagramsBefore) << "no update, no acknowledgement";
  transport.Tick(100);
  peer.Pump(220, 200);
  EXPECT_GT(peer.DatagramsReceived(), datagramsBefore) << "the update at 100 acknowledges";
}

TEST_F(SocketKcpTest, HostileDatagramsAreRefusedAndLogged) {
  SocketKCP transport;
  KcpPeer peer;
  ConnectTransport(transport, peer.Port());
  transport.SocketSend(Bytes{9}, 0, 1, 0);
  std::uint32_t now = 0;
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return peer.Take().has_value(); }));
  // Whatever the peer sent meanwhile is taken first, one datagram per tick.
  std::this_thread::sleep_for(20ms);
  for (int i = 0; i < 8; ++i) transport.Tick(now);
  const std::uint32_t conv = transport.ConversationId();
  Bytes forged(24, 0);
  std::memcpy(forged.data(), &conv, 4);
  forged[4] = 81;
  forged[20] = 0xFF;  // 255 bytes of data declared, none present
  for (const Bytes& datagram : {forged, Bytes{1, 2, 3}, Bytes(40, 0xFF)}) {
    peer.SendRaw(datagram);
    std::this_thread::sleep_for(5ms);
    transport.Tick(now);
    EXPECT_FALSE(transport.SocketPollRead());
  }
  // Logged as what they are, received datagrams; the first of the second in full, the others as
  // a count once the second is over.
  EXPECT_EQ(console.CountContaining("SocketReceive error ikcp_input refused a datagram of 24 bytes"), 1u);
  EXPECT_EQ(console.CountContaining("ikcp_input refused a datagram"), 1u);
  transport.Tick(now + 999);
  EXPECT_FALSE(console.Contains("more datagrams"));
  transport.Tick(now + 1000);
  EXPECT_EQ(console.CountContaining("SocketReceive error 2 more datagrams were refused in the last second"), 1u);
  transport.Tick(now + 3000);
  EXPECT_EQ(console.CountContaining("more datagrams"), 1u);
  EXPECT_FALSE(console.Contains("SocketSend error"));
  now += 3000;
  // The conversation goes on.
  peer.Send(Bytes{7, 7});
  ASSERT_TRUE(RunUntil(transport, peer, now, [&] { return transport.SocketPollRead(); }));
  Bytes got(2);
  EXPECT_EQ(transport.SocketReceive(got, 0, 2, 0), 2);
  EXPECT_EQ(got, (Bytes{7, 7}));
}

// Forwards datagrams between a client and a server, dropping a share of them and holding some back
// to send after later ones. Runs on a thread of its own.
class LossyRelay {
 public:
  LossyRelay(int serverPort, double drop, double reorder)
      : front_(BoundUdpSocket(port_)), back_(BoundUdpSocket(backPort_)), server_(Loopback(serverPort)),
        drop_(drop), reorder_(reorder) {
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~LossyRelay() {
    thread_ = std::jthread();
    ::close(front_);
    ::close(back_);
  }
  int Port() const { return port_; }
  // Per direction: to the server (true) or back to the client (false).
  int Dropped(bool toServer) const { return dropped_[toServer ? 0 : 1]; }
  int Reordered(bool toServer) const { return reordered_[toServer ? 0 : 1]; }

 private:
  struct Held {
    Bytes bytes;
    bool toServer;
  };

  void Run(const std::stop_token& stop) {
    std::mt19937 random(777);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::deque<Held> held;
    Bytes buffer(65536);
    while (!stop.stop_requested()) {
      pollfd entries[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
      if (::poll(entries, 2, 5) <= 0) {
        // Nothing new: what was held back goes out now.
        while (!held.empty()) {
          Forward(held.front().bytes, held.front().toServer);
          held.pop_front();
        }
        continue;
      }
      for (int side = 0; side < 2; ++side) {
        if ((entries[side].revents & POLLIN) == 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(entries[side].fd, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) continue;
        const bool toServer = side == 0;
        if (toServer) client_ = from;
        Bytes datagram(buffer.begin(), buffer.begin() + n);
        if (chance(random) < drop_) {
          ++dropped_[side];
          continue;
        }
        if (chance(random) < reorder_) {
          ++reordered_[side];
          held.push_back({std::move(datagram), toServer});
          continue;
        }
        Forward(datagram, toServer);
        if (!held.empty() && chance(random) < 0.5) {
          Forward(held.front().bytes, held.front().toServer);
          held.pop_front();
        }
      }
    }
  }

  void Forward(const Bytes& datagram, bool toServer) {
    if (toServer) {
      ::sendto(back_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
    } else {
      ::sendto(front_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&client_),
               sizeof client_);
    }
  }

  int port_ = 0;
  int backPort_ = 0;
  int front_;
  int back_;
  sockaddr_in server_;
  sockaddr_in client_{};
  double drop_;
  double reorder_;
  std::atomic<int> dropped_[2] = {0, 0};
  std::atomic<int> reordered_[2] = {0, 0};
  std::jthread thread_;
};

class FrameClient : public SocketClient {
 public:
  FrameClient() : SocketClient(kConnected, std::make_shared<SocketKCP>()) {}
  bool HandlePacket(BitMemStream& packet) override {
    Bytes content = packet.GetContent();
    if (content.size() == 5 && content[0] == 'N') {
      std::int32_t id = 0;
      std::memcpy(&id, content.data() + 1, 4);
      notices.push_back(id);
    } else {
      frames.push_back(std::move(content));
    }
    return true;
  }
  std::vector<std::int32_t> notices;
  std::vector<Bytes> frames;
};

Bytes Notice(std::int32_t id) {
  Bytes body{'N', 0, 0, 0, 0};
  std::memcpy(body.data() + 1, &id, 4);
  return body;
}

struct EndToEndCase {
  const char* name;
  bool devserverPeer;
  double drop;
  double reorder;
};

class SocketKcpEndToEndTest : public SocketKcpTest, public ::testing::WithParamInterface<EndToEndCase> {};

TEST_P(SocketKcpEndToEndTest, FramesComeBackWholeAndInOrder) {
  const EndToEndCase& c = GetParam();
  SocketClient::funcMessageToBytes.Set(&Notice);
  std::optional<DevServer> devserver;
  std::optional<KcpPeer> ours;
  int serverPort = 0;
  if (c.devserverPeer) {
    devserver.emplace();
    serverPort = devserver->Ports()["kcp"].get<int>();
  } else {
    ours.emplace();
    ours->StartEcho();
    serverPort = ours->Port();
  }
  std::optional<LossyRelay> relay;
  if (c.drop > 0 || c.reorder > 0) relay.emplace(serverPort, c.drop, c.reorder);

  FrameClient client;
  ASSERT_TRUE(client.ConnectServer("127.0.0.1", relay ? relay->Port() : serverPort));
  std::vector<Bytes> sent;
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{100}, std::size_t{1372},
                                 std::size_t{1373}, std::size_t{5000}, std::size_t{16000}, std::size_t{30000},
                                 std::size_t{7}}) {
    Bytes body = Filled(size);
    body[0] = 0xAB;
    sent.push_back(body);
  }
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline &&
         std::count(client.notices.begin(), client.notices.end(), kConnected) == 0) {
    client.ProcessReceived();
    std::this_thread::sleep_for(2ms);
  }
  for (const Bytes& body : sent) {
    auto packet = client.GetSendPacket();
    packet->WriteBytes(body);
    client.SendPacket(std::move(packet));
  }
  while (std::chrono::steady_clock::now() < deadline && client.frames.size() < sent.size() && client.isAlive()) {
    client.ProcessReceived();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(client.frames.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(client.frames[i], sent[i]) << "frame " << i;
  EXPECT_EQ(client.notices, std::vector<std::int32_t>{kConnected});
  if (relay) {
    // Both directions lost and reordered datagrams, and the frames still came back whole.
    for (const bool toServer : {true, false}) {
      EXPECT_GT(relay->Dropped(toServer), 0) << (toServer ? "to the server" : "to the client");
      EXPECT_GT(relay->Reordered(toServer), 0) << (toServer ? "to the server" : "to the client");
    }
  }
  client.DisconnectServer();
  EXPECT_FALSE(client.isAlive());
  SocketClient::funcMessageToBytes.Set(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Peers, SocketKcpEndToEndTest,
                         ::testing::Values(EndToEndCase{"OurLibraryClean", false, 0, 0},
                                           EndToEndCase{"OurLibraryLossy", false, 0.15, 0.15},
                                           EndToEndCase{"DevserverClean", true, 0, 0},
                                           EndToEndCase{"DevserverLossy", true, 0.15, 0.15}),
                         [](const auto& info) { return std::string(info.param.name); });

// A UDP port with nobody behind it, and a reply longer than any message the transport takes, both
// end the connection with the disconnected notice.
TEST_F(SocketKcpTest, LostConnectionsEndWithTheDisconnectedNotice) {
  SocketClient::funcMessageToBytes.Set(&Notice);
  struct Case {
    const char* name;
    bool echo;
    std::size_t body;
    const char* logged;
  };
  for (const Case& c : {Case{"closed port", false, 10, "This Socket has an error."},
                        Case{"oversized reply", true, 33000, "peekSize(33004)>= m_TempBytes.Length(32768)"}}) {
    std::optional<KcpPeer> peer;
    int port = 0;
    if (c.echo) {
      peer.emplace();
      peer->StartEcho();
      port = peer->Port();
    } else {
      ::close(BoundUdpSocket(port));
    }
    FrameClient client;
    ASSERT_TRUE(client.ConnectServer("127.0.0.1", port)) << c.name;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && client.notices.empty()) client.ProcessReceived();
    auto packet = client.GetSendPacket();
    packet->WriteBytes(Filled(c.body));
    client.SendPacket(std::move(packet));
    while (std::chrono::steady_clock::now() < deadline && client.isAlive()) {
      client.ProcessReceived();
      std::this_thread::sleep_for(2ms);
    }
    client.ProcessReceived();
    EXPECT_FALSE(client.isAlive()) << c.name;
    EXPECT_EQ(client.notices, (std::vector<std::int32_t>{kConnected, NetMsgID::MSG_NetDisconnected_Notice})) << c.name;
    EXPECT_TRUE(client.frames.empty()) << c.name;
    EXPECT_TRUE(console.Contains(c.logged)) << c.name;
  }
  SocketClient::funcMessageToBytes.Set(nullptr);
}

}  // namespace
}  // namespace club::test
