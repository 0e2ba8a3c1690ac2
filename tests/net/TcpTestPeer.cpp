/*
 * Plays the remote end of a TCP connection for a test: it listens on the loopback address, holds
 * at most one accepted connection and moves raw bytes or length-prefixed frames over it. Accept
 * has to succeed before Write or ReadFrame can do anything, because they share the one connection
 * descriptor, which is -1 while none is open. ReadFrame sets a single deadline and passes it to
 * ReadExactly for both prefix and body, so a slow sender cannot stretch the wait. Prefix and Frame
 * build the same layout for sending.
 */
#include "tests/net/TcpTestPeer.h"

#include <cstring>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace club::test {

namespace {

// Clamped at 0 because poll takes a negative timeout as a wait without end.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TcpTestPeer::TcpTestPeer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_, 8) != 0) {
    throw std::runtime_error("test peer cannot listen");
  }
  // The port was left at 0 for bind, so the system picked a free one; getsockname is what tells
  // which.
  socklen_t length = sizeof address;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

TcpTestPeer::~TcpTestPeer() {
  Close();
  ::close(listen_);
}

bool TcpTestPeer::Accept(std::chrono::milliseconds timeout) {
  // Drops an earlier connection first, so its descriptor is not lost when the new one is stored.
  Close();
  pollfd entry{listen_, POLLIN, 0};
  if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return false;
  connection_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection_ < 0) return false;
  // Without this, the system could hold small pieces back and join them, and the chunks of Write
  // would not go out separately.
  int on = 1;
  ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

void TcpTestPeer::Write(const Bytes& bytes, std::size_t chunk, std::chrono::milliseconds pause) {
  for (std::size_t at = 0; at < bytes.size();) {
    // The last piece may be shorter: 10 bytes in chunks of 4 go out as 4, 4 and 2.
    const std::size_t n = std::min(chunk, bytes.size() - at);
    // MSG_NOSIGNAL turns a write to a closed connection into an error result instead of a SIGPIPE
    // that would end the test process.
    const ssize_t sent = ::send(connection_, bytes.data() + at, n, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += static_cast<std::size_t>(sent);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

bool TcpTestPeer::ReadExactly(std::uint8_t* out, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  for (std::size_t at = 0; at < size;) {
    pollfd entry{connection_, POLLIN, 0};
    if (::poll(&entry, 1, MillisecondsLeft(deadline)) <= 0) return false;
    const ssize_t n = ::recv(connection_, out + at, size - at, 0);
    // 0 means the other side closed its end, so the missing bytes will not come.
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<TcpTestPeer::Bytes> TcpTestPeer::ReadFrame(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::uint8_t prefix[4];
  if (!ReadExactly(prefix, sizeof prefix, deadline)) return std::nullopt;
  // The lowest byte comes first: 05 01 00 00 is 5 + 256 = 261.
  const std::uint32_t length = static_cast<std::uint32_t>(prefix[0]) | static_cast<std::uint32_t>(prefix[1]) << 8 |
                               static_cast<std::uint32_t>(prefix[2]) << 16 |
                               static_cast<std::uint32_t>(prefix[3]) << 24;
  // Checked before the allocation; a negative length reads as a huge unsigned one and is refused
  // here too.
  if (length > (1u << 24)) return std::nullopt;
  Bytes body(length);
  if (!ReadExactly(body.data(), body.size(), deadline)) return std::nullopt;
  return body;
}

void TcpTestPeer::Close(bool reset) {
  if (connection_ < 0) return;
  if (reset) {
    // Lingering switched on with a time of 0 makes close send a reset instead of the orderly end.
    const linger abortive{1, 0};
    ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  }
  ::close(connection_);
  // Makes a second Close do nothing, as when the destructor follows an explicit call.
  connection_ = -1;
}

TcpTestPeer::Bytes TcpTestPeer::Prefix(std::int32_t length) {
  // Also takes lengths that match no body: -1 becomes FF FF FF FF.
  const auto value = static_cast<std::uint32_t>(length);
  return Bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

TcpTestPeer::Bytes TcpTestPeer::Frame(const Bytes& body) {
  Bytes frame = Prefix(static_cast<std::int32_t>(body.size()));
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

}  // namespace club::test
