// 1 KB messages per second from NetManager's send to a C++ handler, through a byte echo on loopback
// (the socket worker writes, reads and queues; the main thread sends and drains as fast as it can),
// against a plain blocking socket that writes and reads back the same framed bytes to the same
// echo. Both keep the same number of messages in flight. Compare items_per_second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/CryptoUtil.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetManager.h"
#include "net/socket/NetMsgID.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using QVNetwork::NetManager;

constexpr std::int32_t kRequest = 10486272;
constexpr std::size_t kPayloadSize = 1024;
// Below the send pool's 20 packets, so the pool never runs dry.
constexpr int kInFlight = 16;

Bytes Payload() {
  Bytes payload(kPayloadSize);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return payload;
}

// Writes back every byte it reads, on every connection.
class EchoServer {
 public:
  EchoServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_, 16) != 0) {
      throw std::runtime_error("echo server cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::jthread([this](std::stop_token stop) { Accept(stop); });
  }
  ~EchoServer() {
    acceptor_.request_stop();
    acceptor_.join();
    connections_.clear();
    ::close(listen_);
  }
  int Port() const { return port_; }

 private:
  void Accept(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      pollfd entry{listen_, POLLIN, 0};
      if (::poll(&entry, 1, 20) <= 0) continue;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      connections_.emplace_back([fd](std::stop_token s) { Serve(fd, s); });
    }
  }
  static void Serve(int fd, const std::stop_token& stop) {
    std::vector<char> buffer(65536);
    while (!stop.stop_requested()) {
      pollfd entry{fd, POLLIN, 0};
      if (::poll(&entry, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = ::send(fd, buffer.data() + sent, static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
        if (m <= 0) {
          ::close(fd);
          return;
        }
        sent += m;
      }
    }
    ::close(fd);
  }

  int listen_ = -1;
  int port_ = 0;
  std::jthread acceptor_;
  std::vector<std::jthread> connections_;
};

void NetManagerSendToHandler(benchmark::State& state) {
  Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(&club::NetEnvelope::LocalNotice);
  EchoServer echo;
  NetManager net;
  bool connected = false;
  std::int64_t received = 0;
  net.Register(
      club::NetMsgID::MSG_SocketConnect,
      NetManager::MsgStreamCallbackDelegate([&](int, int, club::BitMemStream*) { connected = true; }));
  net.Register(kRequest, NetManager::MsgStreamCallbackDelegate([&](int, int, club::BitMemStream* stream) {
                 benchmark::DoNotOptimize(stream->GetBuffer().data());
                 ++received;
               }));
  if (!net.ConnectServer("127.0.0.1", echo.Port())) {
    state.SkipWithError("connect refused");
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!connected && std::chrono::steady_clock::now() < deadline) net.UpdateNetwork(0.0f);
  if (!connected) {
    state.SkipWithError("no connection");
    return;
  }

  const Bytes payload = Payload();
  std::int64_t sent = 0;
  for (auto _ : state) {
    while (sent - received < kInFlight) {
      net.SendBuffer(kRequest, payload);
      ++sent;
    }
    const std::int64_t want = received + 1;
    while (received < want) net.UpdateNetwork(0.0f);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPayloadSize));
  net.DisconnectServer();
}

// The same frames, written and read back by one plain blocking socket.
void PlainSocketEcho(benchmark::State& state) {
  EchoServer echo;
  const Bytes body = club::CryptoUtil::EncryptPacket(club::NetEnvelope::Encode(kRequest, Payload()));
  Bytes frame(4 + body.size());
  const auto length = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i)
    frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
  std::copy(body.begin(), body.end(), frame.begin() + 4);

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(echo.Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    state.SkipWithError("connect failed");
    return;
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  auto writeFrame = [&] {
    for (std::size_t done = 0; done < frame.size();) {
      const ssize_t n = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  };
  Bytes in(frame.size());
  auto readFrame = [&] {
    for (std::size_t done = 0; done < in.size();) {
      const ssize_t n = ::recv(fd, in.data() + done, in.size() - done, 0);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  };
  for (int i = 0; i < kInFlight; ++i) writeFrame();
  for (auto _ : state) {
    if (!readFrame() || !writeFrame()) {
      state.SkipWithError("echo failed");
      break;
    }
    benchmark::DoNotOptimize(in.data());
  }
  for (int i = 0; i < kInFlight; ++i) readFrame();
  ::close(fd);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kPayloadSize));
}

}  // namespace

BENCHMARK(NetManagerSendToHandler)->UseRealTime()->MinTime(2.0);
BENCHMARK(PlainSocketEcho)->UseRealTime()->MinTime(2.0);
