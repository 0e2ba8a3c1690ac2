/*
 * Carries messages over UDP through a KCP block. RecreateSocket makes the socket and the block,
 * ConnectAsync fixes the peer, and from then on Tick has to be called regularly: it moves arriving
 * datagrams into the block and lets the block send through KcpCallBack. SocketSend and
 * SocketReceive touch only the block's queues, not the network. mutex_ guards the block and the
 * counters of the message being served, while Poll and ConnectAsync go without it and use the
 * atomics. Close must come before another RecreateSocket.
 */
#include "net/socket/SocketKCP.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/log/LogHelper.h"
#include "net/socket/SocketDescriptor.h"

namespace club {

namespace {

// The transports' log channel.
constexpr std::int32_t kLogChannel = -2;

void LogFailure(const std::string& text) {
  LogHelper::ErrorFormat(kLogChannel, text);
}

// True also on an error or hang-up that was not asked for, so the caller goes on to the socket
// call that reports it.
bool PollFd(int fd, short events, int microSeconds) {
  pollfd entry{fd, events, 0};
  // poll counts whole milliseconds, so a part is rounded up and a short wait does not become none:
  // 1500 gives 2, 1 gives 1, 0 stays 0. Negative waits without limit.
  const int waitMs = microSeconds < 0 ? -1 : (microSeconds + 999) / 1000;
  while (true) {
    const int ready = ::poll(&entry, 1, waitMs);
    if (ready >= 0) return ready > 0 && (entry.revents & (events | POLLERR | POLLHUP)) != 0;
    if (errno != EINTR) throw SocketException(errno);
  }
}

// The signs are tested first, because a negative int would turn into a huge std::size_t. The sum
// is made in the wider type, where two ints cannot overflow.
bool InRange(std::size_t bufferSize, int offset, int size) {
  return offset >= 0 && size >= 0 && static_cast<std::size_t>(offset) + static_cast<std::size_t>(size) <= bufferSize;
}

}  // namespace

SocketKCP::SocketKCP()
    : random_(std::random_device{}()),
      m_TempBytes(TempBytesLength),
      datagram_(TempBytesLength) {}

SocketKCP::~SocketKCP() {
  try {
    Close();
  } catch (const std::exception&) {
    // The socket is closed; a failed shutdown has nobody left to tell.
  }
}

// Zero is skipped, and so is the previous id, which Close leaves in conversation_: a new block
// never shares an id with the one just before it.
std::uint32_t SocketKCP::NextConversationId() {
  std::uint32_t id = 0;
  do {
    id = static_cast<std::uint32_t>(random_());
  } while (id == 0 || id == conversation_);
  return id;
}

bool SocketKCP::RecreateSocket(int) {
  const std::lock_guard lock(mutex_);
  if (fd_.load() >= 0) {
    LogFailure("RecreateSocket m_Socket != null");
    return false;
  }
  // Non-blocking, so a receive or send that finds nothing to do after its poll returns at once
  // instead of holding the lock.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_UDP);
  if (fd < 0) {
    LogFailure("Socket create error " + SocketErrnoText(errno));
    return false;
  }
  socketError_ = false;
  conversation_ = NextConversationId();
  m_Kcp = ikcp_create(conversation_, this);
  ikcp_setoutput(m_Kcp, &SocketKCP::KcpCallBack);
  servedBytes_ = 0;
  messageBytes_ = 0;
  // Published last: code that reads the descriptor without the lock finds a socket only once its
  // block is ready.
  fd_.store(fd);
  return true;
}

bool SocketKCP::IsConnected() {
  const std::lock_guard lock(mutex_);
  const int fd = fd_.load();
  // True as soon as connect has fixed the peer; it does not tell whether the peer answers.
  return fd >= 0 && HasPeer(fd);
}

void SocketKCP::Close() {
  int shutdownError = 0;
  {
    const std::lock_guard lock(mutex_);
    const int fd = fd_.load();
    if (fd < 0) return;
    // The block first: nothing may call back into a socket that is going.
    ikcp_release(m_Kcp);
    // The null block is what SocketSend, SocketReceive, SocketPollRead and Tick test for, and the
    // cleared counts drop the rest of a half-served message.
    m_Kcp = nullptr;
    servedBytes_ = 0;
    messageBytes_ = 0;
    fd_.store(-1);
    shutdownError = ShutdownAndClose(fd);
  }
  // Thrown after the lock is released and the state cleared, so the transport is already closed
  // and a second Close simply returns.
  if (shutdownError != 0) throw SocketException(shutdownError);
}

// Leaves the descriptor and the block in place; Close is still needed to free them.
void SocketKCP::Shutdown() {
  const std::lock_guard lock(mutex_);
  const int fd = fd_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

int SocketKCP::SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int) {
  const std::lock_guard lock(mutex_);
  if (m_Kcp == nullptr) return -1;
  if (!InRange(buffer.size(), offset, size)) {
    LogFailure("SocketSend error range of " + std::to_string(size) + " bytes at " + std::to_string(offset) +
               " lies outside a buffer of " + std::to_string(buffer.size()));
    return -1;
  }
  // KCP copies the message into its segments, so the caller's bytes are handed over in place,
  // whatever the offset.
  const char* start = reinterpret_cast<const char*>(buffer.data() + offset);
  // This only queues the message. Its datagrams leave when a later Tick updates the block.
  const int result = ikcp_send(m_Kcp, start, size);
  if (result < 0) {
    LogFailure("SocketSend error ikcp_send refused a message of " + std::to_string(size) + " bytes (" +
               std::to_string(result) + ")");
    return -1;
  }
  return size;
}

// Copies from m_TempBytes, which keeps a message between calls until it is served. With a range of
// 10, a message of 25 bytes comes out as 10, 10 and 5 if no other follows. With a range of 30 and
// messages of 25 and 20, one call returns 25 + 5 and leaves 15 for the next.
int SocketKCP::SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int) {
  const std::lock_guard lock(mutex_);
  if (m_Kcp == nullptr) return 0;
  if (!InRange(buffer.size(), offset, size)) {
    LogFailure("SocketReceive error range of " + std::to_string(size) + " bytes at " + std::to_string(offset) +
               " lies outside a buffer of " + std::to_string(buffer.size()));
    return 0;
  }
  int total = 0;
  for (int turn = 1; size > 0; ++turn) {
    // Equal counts mean the staged message is used up (or there was none), so only now may the
    // buffer be overwritten.
    if (servedBytes_ == messageBytes_) {
      const int waiting = ikcp_peeksize(m_Kcp);
      // KCP answers with a negative number while no message is complete.
      if (waiting <= 0) break;
      if (waiting > static_cast<int>(m_TempBytes.size())) {
        // Never taken: the caller sees no bytes and ends the connection.
        LogHelper::ErrorFormat(kLogChannel, "SocketKCP.SocketReceive peekSize({0})>= m_TempBytes.Length({1})",
                               waiting, m_TempBytes.size());
        break;
      }
      const int taken = ikcp_recv(m_Kcp, reinterpret_cast<char*>(m_TempBytes.data()),
                                  static_cast<int>(m_TempBytes.size()));
      if (taken != waiting) {
        LogFailure("SocketReceive while error ikcp_recv gave " + std::to_string(taken) + " of " +
                   std::to_string(waiting) + " bytes");
        break;
      }
      servedBytes_ = 0;
      messageBytes_ = taken;
    }
    const int n = std::min(size, messageBytes_ - servedBytes_);
    std::memcpy(buffer.data() + offset, m_TempBytes.data() + servedBytes_, static_cast<std::size_t>(n));
    servedBytes_ += n;
    total += n;
    offset += n;
    size -= n;
    // Tested after the copy, so the bytes of the last turn are still counted and returned.
    if (turn == receiveTurns_) {
      LogHelper::Error("SocketReceive loopCheck break!");
      break;
    }
  }
  return total;
}

// Waits without the lock, so a long wait does not hold up the other calls.
bool SocketKCP::Poll(int microSeconds, SelectMode mode) {
  const int fd = fd_.load();
  if (fd < 0) return false;
  switch (mode) {
    case SelectMode::SelectRead:
      return PollFd(fd, POLLIN, microSeconds);
    case SelectMode::SelectWrite:
      return PollFd(fd, POLLOUT, microSeconds);
    case SelectMode::SelectError: {
      // A failed receive in Tick clears the socket's own pending error, so the flag is asked
      // first. This mode does not wait, whatever microSeconds says.
      if (socketError_.load()) return true;
      pollfd entry{fd, 0, 0};
      return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLERR) != 0;
    }
  }
  return false;
}

// Looks at KCP's queue rather than the socket: a waiting datagram counts only after Tick has fed
// it in and it has completed a message.
bool SocketKCP::SocketPollRead() {
  const std::lock_guard lock(mutex_);
  if (m_Kcp == nullptr) return false;
  return servedBytes_ < messageBytes_ || ikcp_peeksize(m_Kcp) > 0;
}

bool SocketKCP::ConnectAsync(SocketConnectArgs& args) {
  const int fd = fd_.load();
  if (fd < 0) return false;
  sockaddr_storage address{};
  const socklen_t length = args.RemoteEndPoint().ToSockaddr(address);
  int result = 0;
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
  } while (result != 0 && errno == EINTR);
  // A datagram socket's connect only fixes the peer: it is done at once.
  if (result == 0) {
    args.Complete(SocketError::Success);
    return true;
  }
  args.Complete(SocketErrorFromErrno(errno));
  return false;
}

void SocketKCP::Tick(std::int64_t milliseconds) {
  const std::lock_guard lock(mutex_);
  const int fd = fd_.load();
  if (fd < 0 || m_Kcp == nullptr) return;
  try {
    // Only the low 32 bits are kept, as KCP's clock is that wide. Later comparisons use
    // differences, which stay right when it wraps.
    const auto now = static_cast<std::uint32_t>(milliseconds);
    LogRefusalCount(now);
    // The signed difference tells whether the check time has come: at 5000 with a check time of
    // 5010 it is 10 and nothing runs, at 5010 it is 0 and the block updates.
    if (static_cast<std::int32_t>(ikcp_check(m_Kcp, now) - now) <= 0) ikcp_update(m_Kcp, now);
    if (!PollFd(fd, POLLIN, 0)) return;
    // With MSG_TRUNC the result is the datagram's real length even when it was cut to fit: 40000
    // bytes sent to the 32768-byte buffer return 40000, which the size test below catches.
    const ssize_t received = ::recv(fd, datagram_.data(), datagram_.size(), MSG_TRUNC);
    if (received < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      // The receive has taken the socket's pending error; the error poll must still see it.
      socketError_ = true;
      throw SocketException(errno);
    }
    if (static_cast<std::size_t>(received) > datagram_.size()) {
      RefuseDatagram(now, "a datagram of " + std::to_string(received) + " bytes was dropped");
      return;
    }
    if (received == 0) return;
    const int result = ikcp_input(m_Kcp, reinterpret_cast<const char*>(datagram_.data()), received);
    if (result < 0) {
      RefuseDatagram(now, "ikcp_input refused a datagram of " + std::to_string(received) + " bytes (" +
                              std::to_string(result) + ")");
    }
  } catch (const std::exception& error) {
    LogFailure(std::string("SocketReceive error ") + error.what());
  }
}

// If the first refusal comes at 5000 it is logged at once; three more up to 5999 are only counted,
// and the first Tick from 6000 on logs "3 more".
void SocketKCP::RefuseDatagram(std::uint32_t now, const std::string& what) {
  LogRefusalCount(now);
  if (refusalSecond_) {
    ++refusalsCounted_;
    return;
  }
  refusalSecond_ = now;
  LogFailure("SocketReceive error " + what);
}

void SocketKCP::LogRefusalCount(std::uint32_t now) {
  // Tick calls this on every pass with a socket, so the count is logged even when no further
  // refusal comes.
  if (!refusalSecond_ || now - *refusalSecond_ < 1000) return;
  if (refusalsCounted_ > 0) {
    LogFailure("SocketReceive error " + std::to_string(refusalsCounted_) +
               " more datagrams were refused in the last second");
  }
  refusalSecond_.reset();
  refusalsCounted_ = 0;
}

// Runs inside ikcp_update while Tick holds mutex_, so taking that lock here would deadlock; the
// atomic descriptor is enough. Exceptions end here because they must not pass through KCP's C
// code.
int SocketKCP::KcpCallBack(const char* buffer, int length, ikcpcb*, void* user) {
  try {
    auto* transport = static_cast<SocketKCP*>(user);
    if (transport == nullptr) throw std::invalid_argument("the block has no transport");
    if (buffer == nullptr || length < 0) throw std::invalid_argument("no datagram");
    const int fd = transport->fd_.load();
    // A full socket buffer drops the datagram instead of waiting. KCP sends data again when no
    // acknowledgement arrives.
    if (fd < 0 || !PollFd(fd, POLLOUT, 0)) return -1;
    const ssize_t sent = ::send(fd, buffer, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (sent < 0) throw SocketException(errno);
    return static_cast<int>(sent);
  } catch (const std::exception& error) {
    LogFailure(std::string("KcpCallBack error ") + error.what());
    return -1;
  }
}

}  // namespace club
