/*
 * Runs a non-blocking TCP stream for one worker. RecreateSocket configures a descriptor and
 * publishes it in fd_, ConnectAsync starts the connection and may leave a probe in the caller's
 * arguments to finish it, and the poll methods tell when to send or receive. Failed socket calls
 * during transfer surface as SocketException, while creation logs and returns false. Calls
 * interrupted by a signal are repeated here. Close takes the descriptor away, after which the
 * transfer calls report no socket until RecreateSocket runs again.
 */
#include "net/socket/SocketTCP.h"

#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include "core/log/LogHook.h"
#include "net/socket/SocketDescriptor.h"

namespace club {

namespace {

// Throws where SocketKCP logs and returns. Negative values are caught first, before the casts
// would make them huge.
void CheckRange(std::size_t bufferSize, int offset, int size) {
  if (offset < 0 || size < 0 ||
      static_cast<std::size_t>(offset) + static_cast<std::size_t>(size) > bufferSize) {
    throw std::out_of_range("socket range of " + std::to_string(size) + " bytes at " +
                            std::to_string(offset) + " lies outside a buffer of " +
                            std::to_string(bufferSize));
  }
}

// poll() on one descriptor, waiting at most microSeconds (negative: no limit); the returned events.
short PollEvents(int fd, short events, int microSeconds) {
  pollfd entry{fd, events, 0};
  timespec wait{};
  timespec* waitPtr = nullptr;
  if (microSeconds >= 0) {
    // ppoll takes seconds and nanoseconds, so microseconds keep their precision: 2500000 becomes 2
    // s and 500000000 ns.
    wait.tv_sec = microSeconds / 1000000;
    wait.tv_nsec = static_cast<long>(microSeconds % 1000000) * 1000;
    waitPtr = &wait;
  }
  while (true) {
    const int ready = ppoll(&entry, 1, waitPtr, nullptr);
    // The kernel may add POLLERR or POLLHUP to what was asked, so callers mask the result
    // themselves.
    if (ready >= 0) return ready == 0 ? short{0} : entry.revents;
    if (errno != EINTR) throw SocketException(errno);
  }
}

bool SetInt(int fd, int level, int name, int value) {
  return setsockopt(fd, level, name, &value, sizeof value) == 0;
}

bool SetTimeout(int fd, int name, int milliseconds) {
  // 90000 ms becomes 90 s and 0 µs; the remainder is scaled from milliseconds to microseconds.
  timeval value{milliseconds / 1000, static_cast<suseconds_t>(milliseconds % 1000) * 1000};
  return setsockopt(fd, SOL_SOCKET, name, &value, sizeof value) == 0;
}

bool SetNonBlocking(int fd) {
  // The present flags are read first because F_SETFL replaces the whole set.
  const int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

SocketTCP::~SocketTCP() {
  try {
    Close();
  } catch (const std::exception&) {
    // The socket is closed; a failed shutdown has nobody left to tell.
  }
}

bool SocketTCP::RecreateSocket(int addressFamily) {
  const std::lock_guard lock(mutex_);
  if (fd_.load() >= 0) {
    LogHook::Error("RecreateSocket m_Socket != null");
    return false;
  }
  const int fd = socket(addressFamily, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    LogHook::Error("Socket create error " + SocketErrnoText(errno));
    return false;
  }
  // The chain stops at the first failure, so errno still belongs to the call that failed. The
  // buffer sizes are set before connect because TCP settles its window scaling during the
  // handshake.
  const bool created = SetTimeout(fd, SO_SNDTIMEO, SendTimeoutMs) &&
                       SetTimeout(fd, SO_RCVTIMEO, ReceiveTimeoutMs) &&
                       SetInt(fd, SOL_SOCKET, SO_RCVBUF, ReceiveBufferSize) &&
                       SetInt(fd, SOL_SOCKET, SO_SNDBUF, SendBufferSize) && SetNonBlocking(fd) &&
                       SetInt(fd, IPPROTO_TCP, TCP_NODELAY, 1);
  if (!created) {
    // The text is made before the close, which could change errno.
    LogHook::Error("Socket create error " + SocketErrnoText(errno));
    ::close(fd);
    return false;
  }
  // Lingering is off, so close returns at once and the kernel goes on with bytes still queued.
  const linger noLinger{0, 0};
  if (!SetInt(fd, SOL_SOCKET, SO_KEEPALIVE, 1) ||
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger) != 0) {
    const std::string text = SocketErrnoText(errno);
    LogHook::Error("SetSocketOption error " + text);
    ::close(fd);
    return false;
  }
  // Only a fully configured descriptor is published; on the failure paths above, fd_ stays -1 and
  // the new descriptor is closed.
  fd_.store(fd);
  return true;
}

bool SocketTCP::IsConnected() {
  // Asked from other threads too: the lock keeps the descriptor from being closed meanwhile.
  const std::lock_guard lock(mutex_);
  const int fd = fd_.load();
  return fd >= 0 && HasPeer(fd);
}

void SocketTCP::Close() {
  int shutdownError = 0;
  {
    const std::lock_guard lock(mutex_);
    const int fd = fd_.load();
    if (fd < 0) return;
    // Cleared before the descriptor is closed, so a load from here on finds no socket. The lock
    // keeps IsConnected and Shutdown off the old number in the meantime.
    fd_.store(-1);
    shutdownError = ShutdownAndClose(fd);
  }
  // By now the socket is closed and the lock released, so the exception only reports; calling
  // Close again does nothing.
  if (shutdownError != 0) throw SocketException(shutdownError);
}

// Ends the traffic but keeps the descriptor. A worker waiting in a poll on it wakes up, and Close
// remains to be called.
void SocketTCP::Shutdown() {
  const std::lock_guard lock(mutex_);
  const int fd = fd_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// May take fewer bytes than asked, as a stream send does; the caller continues from offset plus
// the result.
int SocketTCP::SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int flags) {
  const int fd = fd_.load();
  if (fd < 0) return -1;
  CheckRange(buffer.size(), offset, size);
  if ((PollEvents(fd, POLLOUT, 0) & POLLOUT) == 0) return -1;
  while (true) {
    const ssize_t sent =
        ::send(fd, buffer.data() + offset, static_cast<std::size_t>(size), flags | MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    if (errno != EINTR) throw SocketException(errno);
  }
}

// Zero can mean no socket, an empty range or the peer's orderly close. Having no data yet is
// different: recv fails with EAGAIN and this throws a SocketException of class WouldBlock, so poll
// first or treat that class as transient.
int SocketTCP::SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int) {
  const int fd = fd_.load();
  if (fd < 0) return 0;
  CheckRange(buffer.size(), offset, size);
  while (true) {
    const ssize_t received = ::recv(fd, buffer.data() + offset, static_cast<std::size_t>(size), 0);
    if (received >= 0) return static_cast<int>(received);
    if (errno != EINTR) throw SocketException(errno);
  }
}

bool SocketTCP::Poll(int microSeconds, SelectMode mode) {
  const int fd = fd_.load();
  if (fd < 0) return false;
  switch (mode) {
    case SelectMode::SelectRead:
      // Hang-up and error count as readable, so the caller goes on to receive and learns of the
      // end or the failure there.
      return (PollEvents(fd, POLLIN, microSeconds) & (POLLIN | POLLHUP | POLLERR)) != 0;
    case SelectMode::SelectWrite:
      return (PollEvents(fd, POLLOUT, microSeconds) & POLLOUT) != 0;
    case SelectMode::SelectError:
      // No events are requested because the kernel reports POLLERR unasked.
      return (PollEvents(fd, 0, microSeconds) & POLLERR) != 0;
  }
  return false;
}

SocketReadiness SocketTCP::PollReadiness(int microSeconds, bool wantWrite) {
  const int fd = fd_.load();
  if (fd < 0) return {};
  // Write readiness is asked for only on demand: an idle stream is nearly always writable, and the
  // wait would end at once.
  const short events = PollEvents(fd, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), microSeconds);
  return {.readable = (events & (POLLIN | POLLHUP | POLLERR)) != 0,
          .writable = wantWrite && (events & POLLOUT) != 0,
          .error = (events & POLLERR) != 0};
}

// True means that either descriptor woke the wait, not that the socket has data, so the caller has
// to check. The wake descriptor is not read here and stays readable until its owner drains it.
bool SocketTCP::WaitReadable(int microSeconds, int wakeFd) {
  const int fd = fd_.load();
  if (fd < 0) return false;
  if (wakeFd < 0) return Poll(microSeconds, SelectMode::SelectRead);
  std::array<pollfd, 2> entries{pollfd{fd, POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
  const timespec wait{microSeconds / 1000000, static_cast<long>(microSeconds % 1000000) * 1000};
  while (true) {
    // Negative waits without limit through the null pointer; the timespec built from it is then
    // not used.
    const int ready = ppoll(entries.data(), entries.size(), microSeconds < 0 ? nullptr : &wait, nullptr);
    if (ready >= 0) {
      return ready > 0 && ((entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 || entries[1].revents != 0);
    }
    if (errno != EINTR) throw SocketException(errno);
  }
}

// Sends a prefix of the pieces in order. The result may end inside a piece, and the caller resumes
// from that byte.
int SocketTCP::SocketSendGather(std::span<const std::span<const std::uint8_t>> pieces) {
  const int fd = fd_.load();
  if (fd < 0) return -1;
  // Not initialised: sendmsg reads only the first count entries. The kernel refuses a longer
  // vector than IOV_MAX, so further pieces wait for another call.
  std::array<iovec, IOV_MAX> vectors;
  std::size_t count = 0;
  std::size_t total = 0;
  for (const auto& piece : pieces) {
    if (count == vectors.size()) break;
    // What one call reports must fit its int result.
    if (piece.size() > static_cast<std::size_t>(INT_MAX) - total) break;
    // The cast is needed because iovec has one pointer type for reading and writing; sendmsg only
    // reads through it.
    vectors[count++] = iovec{const_cast<std::uint8_t*>(piece.data()), piece.size()};
    // total never passes INT_MAX: after a piece of 2000000000 bytes, one of 200000000 is more than
    // the 147483647 left and stops the loop.
    total += piece.size();
  }
  if (count == 0) return 0;
  msghdr message{};
  message.msg_iov = vectors.data();
  message.msg_iovlen = count;
  while (true) {
    const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    // Unlike SocketReceive, a full buffer is an ordinary 0 here and not an exception.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    if (errno != EINTR) throw SocketException(errno);
  }
}

// True means connected or still under way. On false the arguments hold the failure, except without
// a socket, when they are left untouched.
bool SocketTCP::ConnectAsync(SocketConnectArgs& args) {
  const int fd = fd_.load();
  if (fd < 0) return false;
  sockaddr_storage address{};
  const socklen_t length = args.RemoteEndPoint().ToSockaddr(address);
  int result = 0;
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    args.Complete(SocketError::Success);
    return true;
  }
  if (errno != EINPROGRESS) {
    args.Complete(SocketErrorFromErrno(errno));
    return false;
  }
  // Only the worker that started the connect probes it, and only that worker closes the socket.
  args.SetPending([fd](int waitMs) -> std::optional<SocketError> {
    // The probe's wait is in milliseconds, the poll's in microseconds; no events yet means
    // undecided, and the probe can be asked again.
    const short events = PollEvents(fd, POLLOUT, waitMs * 1000);
    if (events == 0) return std::nullopt;
    int error = 0;
    socklen_t size = sizeof error;
    // A failed connect makes the socket writable too, so POLLOUT alone proves nothing and SO_ERROR
    // decides. Reading it also clears it, so the result has to be kept.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0) return SocketErrorFromErrno(error);
    // Some event without POLLOUT and without a stored error, such as a bare hang-up, counts as an
    // aborted connection.
    return (events & POLLOUT) != 0 ? SocketError::Success : SocketError::ConnectionAborted;
  });
  return true;
}

}  // namespace club
