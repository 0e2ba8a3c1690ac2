/*
 * Picks loopback ports for tests by binding a socket without naming a port and reading back the
 * one the system chose. RefusedPort keeps its socket open for as long as it lives, which reserves
 * the port, while FreeLoopbackPort closes its socket before returning, so its port is no longer
 * held when the caller gets it.
 */
#include "tests/support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test_support {

int BindLoopback(int fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 0;
  socklen_t size = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

RefusedPort::RefusedPort() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ >= 0) port_ = BindLoopback(fd_);
}

RefusedPort::~RefusedPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RefusedPort::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  const int port = BindLoopback(fd);
  ::close(fd);
  return port;
}

}  // namespace test_support
