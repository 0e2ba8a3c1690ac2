#pragma once

// Loopback peers of the net benchmarks: a TCP byte echo, and the plain blocking socket that writes
// framed bytes to it and reads them back (the baseline the socket clients are measured against).

#include <benchmark/benchmark.h>

#include "bench/support/Baseline.h"

#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench_net {

using Bytes = std::vector<std::uint8_t>;

inline sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// A 4-byte little-endian length, then the body.
inline Bytes Frame(const Bytes& body) {
  Bytes frame(4 + body.size());
  const auto length = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
  std::copy(body.begin(), body.end(), frame.begin() + 4);
  return frame;
}

// Writes back every byte it reads, on every connection.
class TcpEchoServer {
 public:
  TcpEchoServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(0);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 16) != 0) {
      throw std::runtime_error("echo server cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::jthread([this](std::stop_token stop) { Accept(stop); });
  }
  ~TcpEchoServer() {
    acceptor_.request_stop();
    acceptor_.join();
    connections_.clear();
    ::close(listen_);
  }
  TcpEchoServer(const TcpEchoServer&) = delete;
  TcpEchoServer& operator=(const TcpEchoServer&) = delete;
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

// One plain blocking TCP socket that writes a frame and reads one of the same size back.
class PlainEchoClient {
 public:
  PlainEchoClient(int port, Bytes frame) : frame_(std::move(frame)), in_(frame_.size()) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~PlainEchoClient() { ::close(fd_); }
  PlainEchoClient(const PlainEchoClient&) = delete;
  PlainEchoClient& operator=(const PlainEchoClient&) = delete;

  bool Connected() const { return connected_; }
  bool WriteFrame() {
    for (std::size_t done = 0; done < frame_.size();) {
      const ssize_t n = ::send(fd_, frame_.data() + done, frame_.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool ReadFrame() {
    for (std::size_t done = 0; done < in_.size();) {
      const ssize_t n = ::recv(fd_, in_.data() + done, in_.size() - done, 0);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  const Bytes& LastRead() const { return in_; }

 private:
  Bytes frame_;
  Bytes in_;
  int fd_ = -1;
  bool connected_ = false;
};

// The baseline: one frame's round trip per iteration, `inFlight` frames kept in flight, counted as
// `countedBytes` each. Returns the wall seconds per iteration (0 when it could not run).
inline double RunPlainEcho(benchmark::State& state, const Bytes& frame, int inFlight, std::int64_t countedBytes) {
  TcpEchoServer echo;
  PlainEchoClient plain(echo.Port(), frame);
  if (!plain.Connected()) {
    state.SkipWithError("connect failed");
    return 0.0;
  }
  for (int i = 0; i < inFlight; ++i) plain.WriteFrame();
  bool failed = false;
  const double perFrame = club::bench::TimedLoop(state, [&] {
    if (failed) return;
    if (!plain.ReadFrame() || !plain.WriteFrame()) {
      state.SkipWithError("echo failed");
      failed = true;
      return;
    }
    benchmark::DoNotOptimize(plain.LastRead().data());
  });
  for (int i = 0; i < inFlight; ++i) plain.ReadFrame();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * countedBytes);
  return failed ? 0.0 : perFrame;
}

}  // namespace bench_net
