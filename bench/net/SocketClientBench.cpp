// 1 MB of 1 KB frames through SocketClient to a loopback echo and back to its handler, over TCP
// (SocketTCP to a byte echo) and over KCP (SocketKCP to an echo of our KCP library on UDP),
// against a plain blocking socket that writes and reads back the same framed bytes to the TCP echo.
// Each keeps the same number of frames in flight; one iteration is one frame's round trip, 1024 in
// all. Compare items_per_second (KCP runs at the library's defaults: a flush every 100 ms and a
// send window of 32 segments bound it far below TCP on loopback).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

#include "bench/net/LoopbackEcho.h"
#include "net/socket/SocketClient.h"
#include "net/socket/SocketKCP.h"
#include "net/socket/SocketTCP.h"
#include "platform/kcp/Kcp.h"

namespace {

using bench_net::Bytes;
using Tessor::Engine::QVNetwork::SocketClient;

constexpr std::size_t kFrameBody = 1024;
constexpr int kFrames = 1024;
// Below the send pool's 40 packets, so the pool never runs dry.
constexpr int kInFlight = 32;
constexpr std::int32_t kConnected = -3;

Bytes Body() {
  Bytes body(kFrameBody);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return body;
}

// Sends every KCP message back to its sender: a UDP socket and a block of our library per run.
class KcpEchoServer {
 public:
  KcpEchoServer() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = bench_net::LoopbackAddress(0);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~KcpEchoServer() {
    thread_ = std::jthread();
    if (kcp_ != nullptr) ikcp_release(kcp_);
    ::close(fd_);
  }
  KcpEchoServer(const KcpEchoServer&) = delete;
  KcpEchoServer& operator=(const KcpEchoServer&) = delete;
  int Port() const { return port_; }

 private:
  static int Output(const char* buffer, int length, ikcpcb*, void* user) {
    auto* self = static_cast<KcpEchoServer*>(user);
    return static_cast<int>(::sendto(self->fd_, buffer, static_cast<std::size_t>(length), 0,
                                     reinterpret_cast<const sockaddr*>(&self->peer_), sizeof self->peer_));
  }

  void Run(const std::stop_token& stop) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(65536);
    while (!stop.stop_requested()) {
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, 1) > 0) {
        socklen_t length = sizeof peer_;
        const ssize_t n =
            ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer_), &length);
        if (n >= 4 && kcp_ == nullptr) {
          std::uint32_t conv = 0;
          std::memcpy(&conv, buffer.data(), 4);
          kcp_ = ikcp_create(conv, this);
          ikcp_setoutput(kcp_, &Output);
        }
        if (n > 0 && kcp_ != nullptr) ikcp_input(kcp_, buffer.data(), n);
      }
      if (kcp_ == nullptr) continue;
      const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      ikcp_update(kcp_, static_cast<std::uint32_t>(now.count()));
      for (int size = ikcp_peeksize(kcp_); size > 0; size = ikcp_peeksize(kcp_)) {
        ikcp_recv(kcp_, buffer.data(), static_cast<int>(buffer.size()));
        ikcp_send(kcp_, buffer.data(), size);
      }
    }
  }

  int fd_ = -1;
  int port_ = 0;
  sockaddr_in peer_{};
  ikcpcb* kcp_ = nullptr;
  std::jthread thread_;
};

class CountingClient : public SocketClient {
 public:
  explicit CountingClient(std::shared_ptr<club::SocketBase> transport)
      : SocketClient(kConnected, std::move(transport)) {}
  bool HandlePacket(club::BitMemStream& packet) override {
    if (packet.ContentLength() == static_cast<int>(kFrameBody)) {
      ++received;
    } else {
      connected = true;
    }
    return true;
  }
  bool connected = false;
  std::int64_t received = 0;
};

Bytes ConnectedNotice(std::int32_t) {
  return Bytes{'N'};
}

void RunFrames(benchmark::State& state, std::shared_ptr<club::SocketBase> transport, int port) {
  SocketClient::funcMessageToBytes.Set(&ConnectedNotice);
  CountingClient client(std::move(transport));
  if (!client.ConnectServer("127.0.0.1", port)) {
    state.SkipWithError("connect refused");
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!client.connected && std::chrono::steady_clock::now() < deadline) client.ProcessReceived();
  if (!client.connected) {
    state.SkipWithError("no connection");
    return;
  }
  const Bytes body = Body();
  std::int64_t sent = 0;
  // One frame per iteration: a drain that handles several pays for the iterations after it.
  std::int64_t counted = 0;
  for (auto _ : state) {
    while (sent - client.received < kInFlight) {
      auto packet = client.GetSendPacket();
      packet->WriteBytes(body);
      client.SendPacket(std::move(packet));
      ++sent;
    }
    const std::int64_t want = ++counted;
    const auto frameDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client.received < want && client.isAlive() && std::chrono::steady_clock::now() < frameDeadline) {
      if (client.ProcessReceived() == 0) std::this_thread::yield();
    }
    if (client.received < want) {
      state.SkipWithError("echo stopped");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kFrameBody));
  client.DisconnectServer();
  SocketClient::funcMessageToBytes.Set(nullptr);
}

void SocketClientOverTcp(benchmark::State& state) {
  bench_net::TcpEchoServer echo;
  RunFrames(state, std::make_shared<club::SocketTCP>(), echo.Port());
}

void SocketClientOverKcp(benchmark::State& state) {
  KcpEchoServer echo;
  RunFrames(state, std::make_shared<club::SocketKCP>(), echo.Port());
}

// The same frames, written and read back by one plain blocking socket.
void PlainSocketEcho(benchmark::State& state) {
  bench_net::RunPlainEcho(state, bench_net::Frame(Body()), kInFlight, static_cast<std::int64_t>(kFrameBody));
}

}  // namespace

BENCHMARK(PlainSocketEcho)->UseRealTime()->Iterations(kFrames);
BENCHMARK(SocketClientOverTcp)->UseRealTime()->Iterations(kFrames);
BENCHMARK(SocketClientOverKcp)->UseRealTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
