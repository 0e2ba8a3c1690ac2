#pragma once

#include <string>

namespace test_support {

// Binds the socket to 127.0.0.1 on a port the system picks; that port, or 0 when the bind fails.
int BindLoopback(int fd);

// A loopback port with nothing listening (bound but never listening, so connections to it are
// refused and nobody else takes it while this lives).
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port that was free a moment ago (bound, read and closed again).
int FreeLoopbackPort();

}  // namespace test_support
