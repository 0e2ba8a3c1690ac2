#pragma once

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace club {

// Small descriptor steps that both transports take.

// The socket has a peer (a connected stream, or a datagram socket with a fixed peer).
inline bool HasPeer(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

// Shuts a socket with a peer down in both directions and closes it, whatever the shutdown did.
// The shutdown's errno when it failed for another reason than a missing connection, else 0.
inline int ShutdownAndClose(int fd) {
  int shutdownError = 0;
  if (HasPeer(fd) && ::shutdown(fd, SHUT_RDWR) != 0 && errno != ENOTCONN) shutdownError = errno;
  ::close(fd);
  return shutdownError;
}

}  // namespace club
