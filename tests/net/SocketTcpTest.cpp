// The TCP transport on loopback: socket set-up, refusals, non-blocking sends, close and recreate.
#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/socket/SocketTCP.h"
#include "tests/core/LogCapture.h"

namespace club {
namespace {

// A loopback listener with a backlog of `backlog`.
struct Listener {
  // The port stays 0 for bind, so the kernel picks a free one and getsockname reads it back. Once
  // listen has run, the kernel completes handshakes by itself, so a client can connect without
  // accept being called.
  explicit Listener(int backlog = 8) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, backlog);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~Listener() { close(fd); }
  int fd = -1;
  int port = 0;
};

IPEndPoint Loopback(int port) {
  return IPEndPoint(*IPAddress::Parse("127.0.0.1"), port);
}

// True only if the attempt starts, completes within 3000 ms and ends in Success. The default
// stop_token has no stop state, so nothing can cut the wait short. The callers create the socket
// with RecreateSocket first.
bool Connect(SocketTCP& socket, int port) {
  SocketConnectArgs args(Loopback(port));
  return socket.ConnectAsync(args) &&
         args.WaitCompleted(std::chrono::milliseconds(3000), std::stop_token()) &&
         args.Error() == SocketError::Success;
}

// When getsockopt fails, value stays 0, which fails the non-zero expectations of the callers.
int IntOption(int fd, int level, int name) {
  int value = 0;
  socklen_t size = sizeof value;
  getsockopt(fd, level, name, &value, &size);
  return value;
}

TEST(SocketTcpTest, NewSocketOptions) {
  SocketTCP socket;
  ASSERT_TRUE(socket.RecreateSocket(AF_INET));
  const int fd = socket.NativeHandle();
  timeval timeout{};
  socklen_t size = sizeof timeout;
  getsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, &size);
  EXPECT_EQ(timeout.tv_sec, 90);
  getsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, &size);
  EXPECT_EQ(timeout.tv_sec, 90);
  // Linux reports twice the requested buffer sizes (it keeps room for its bookkeeping).
  EXPECT_GE(IntOption(fd, SOL_SOCKET, SO_RCVBUF), 65536);
  // With the doubling, 32768 here corresponds to a request of 16384 bytes.
  EXPECT_GE(IntOption(fd, SOL_SOCKET, SO_SNDBUF), 32768);
  EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_NODELAY), 1);
  EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  // Starts with linger switched on, so the 0 expected below can only come from getsockopt.
  linger lingerValue{1, 1};
  // getsockopt overwrites size with the length it wrote, so it is set again for the different
  // struct.
  size = sizeof lingerValue;
  getsockopt(fd, SOL_SOCKET, SO_LINGER, &lingerValue, &size);
  EXPECT_EQ(lingerValue.l_onoff, 0);
}

TEST(SocketTcpTest, RecreateTwiceKeepsTheFirstSocket) {
  test::LogCapture log;
  Listener listener;
  SocketTCP socket;
  ASSERT_TRUE(socket.RecreateSocket(AF_INET));
  const int first = socket.NativeHandle();
  EXPECT_FALSE(socket.RecreateSocket(AF_INET));
  EXPECT_TRUE(log.AnyContains("RecreateSocket m_Socket != null"));
  EXPECT_EQ(socket.NativeHandle(), first);
  // The refused second call must leave the first descriptor usable, not merely unchanged in
  // number.
  EXPECT_TRUE(Connect(socket, listener.port));
  EXPECT_TRUE(socket.IsConnected());
}

TEST(SocketTcpTest, CloseWhenEmptyAndAfterAFailedConnect) {
  SocketTCP socket;
  socket.Close();
  EXPECT_FALSE(socket.IsConnected());
  // With no socket held, the calls answer with plain values instead of throwing: -1 for a send, 0
  // for a receive, false for a poll.
  EXPECT_EQ(socket.SocketSend(std::vector<std::uint8_t>(4), 0, 4, 0), -1);
  std::vector<std::uint8_t> buffer(4);
  EXPECT_EQ(socket.SocketReceive(buffer, 0, 4, 0), 0);
  EXPECT_FALSE(socket.Poll(0, SelectMode::SelectRead));

  int closedPort = 0;
  {
    // The destructor closes the listener at the end of this block, which leaves a port number that
    // was valid a moment ago and now refuses connections.
    Listener gone;
    closedPort = gone.port;
  }
  ASSERT_TRUE(socket.RecreateSocket(AF_INET));
  EXPECT_FALSE(Connect(socket, closedPort));
  // A failed connect leaves the socket object in place, and RecreateSocket refuses while one is
  // held, so Close has to come first.
  socket.Close();
  EXPECT_EQ(socket.NativeHandle(), -1);
  EXPECT_TRUE(socket.RecreateSocket(AF_INET));
}

TEST(SocketTcpTest, SendOnAFullBufferReturnsMinusOneWithoutBlocking) {
  Listener listener;
  SocketTCP socket;
  ASSERT_TRUE(socket.RecreateSocket(AF_INET));
  ASSERT_TRUE(Connect(socket, listener.port));
  // Nobody reads on the other side: the buffers fill up.
  const std::vector<std::uint8_t> chunk(65536, 0x11);
  const auto start = std::chrono::steady_clock::now();
  int result = 0;
  // Any result of 0 or more goes on; the first negative one ends the loop. The bound allows about
  // 655 MB, far more than loopback buffers hold.
  for (int i = 0; i < 10000 && result >= 0; ++i) result = socket.SocketSend(chunk, 0, 65536, 0);
  EXPECT_EQ(result, -1);
  // A blocking send would wait for the 90 second send timeout and break this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(socket.Poll(0, SelectMode::SelectWrite));
}

TEST(SocketTcpTest, ReceiveSeesThePeersBytesAndItsClose) {
  Listener listener;
  SocketTCP socket;
  ASSERT_TRUE(socket.RecreateSocket(AF_INET));
  ASSERT_TRUE(Connect(socket, listener.port));
  const int peer = accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(send(peer, "abc", 3, 0), 3);
  EXPECT_TRUE(socket.Poll(1000000, SelectMode::SelectRead));
  std::vector<std::uint8_t> buffer(8);
  // Offset 2 puts the three bytes at indexes 2 to 4 of the buffer.
  EXPECT_EQ(socket.SocketReceive(buffer, 2, 6, 0), 3);
  EXPECT_EQ(buffer[2], 'a');
  // 6 + 4 = 10 runs past the 8 bytes of the buffer, so the range is rejected with an exception.
  EXPECT_THROW(socket.SocketReceive(buffer, 6, 4, 0), std::out_of_range);
  close(peer);
  // An orderly close by the peer also makes the socket readable; the receive then gives 0 for the
  // end of the stream.
  EXPECT_TRUE(socket.Poll(1000000, SelectMode::SelectRead));
  EXPECT_EQ(socket.SocketReceive(buffer, 0, 8, 0), 0);
  // A send to a closed peer fails with an exception, never with SIGPIPE.
  bool failed = false;
  // The first send after the close can still succeed, because the kernel only queues the bytes.
  // The peer's reset arrives afterwards and fails a later send, hence the retries with a short
  // pause.
  for (int i = 0; i < 50 && !failed; ++i) {
    try {
      socket.SocketSend(buffer, 0, 8, 0);
      usleep(2000);
    } catch (const SocketException& error) {
      failed = true;
      EXPECT_EQ(error.ErrorCode(), SocketError::ConnectionReset);
    }
  }
  EXPECT_TRUE(failed);
}

TEST(SocketErrorTest, LinuxCodesMapToTheDelayingClasses) {
  EXPECT_EQ(SocketErrorFromErrno(EAGAIN), SocketError::WouldBlock);
  EXPECT_EQ(SocketErrorFromErrno(EWOULDBLOCK), SocketError::WouldBlock);
  EXPECT_EQ(SocketErrorFromErrno(EINPROGRESS), SocketError::IOPending);
  EXPECT_EQ(SocketErrorFromErrno(ENOBUFS), SocketError::NoBufferSpaceAvailable);
  for (int code : {EAGAIN, EINPROGRESS, ENOBUFS})
    EXPECT_TRUE(IsTransientSocketError(SocketErrorFromErrno(code)));
  // These codes mean that the connection is gone or was never made, so they must not count as
  // transient like the three above.
  for (int code : {ECONNRESET, EPIPE, ECONNREFUSED, ETIMEDOUT, ENOTCONN}) {
    EXPECT_FALSE(IsTransientSocketError(SocketErrorFromErrno(code))) << code;
  }
  EXPECT_EQ(SocketErrorName(SocketErrorFromErrno(ECONNREFUSED)), "ConnectionRefused");
}

}  // namespace
}  // namespace club
