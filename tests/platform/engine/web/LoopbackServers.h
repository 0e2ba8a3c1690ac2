#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace web_test {

// Runs a command (no shell), waits for it; true on exit status 0.
bool Run(const std::vector<std::string>& argv);

// A test certificate authority and a server certificate for localhost / 127.0.0.1, made with the
// openssl tool in a temporary folder.
struct TestCa {
  TestCa();
  test_support::TempDir dir;
  std::filesystem::path caFile, certFile, keyFile;
};

// nginx started by the test on free loopback ports, serving `Root()` over HTTP and HTTPS (with
// the given certificate). Stopped (by its process id) when destroyed. `serverConfig` is added to
// both server blocks (locations with their own rules).
class Nginx {
 public:
  explicit Nginx(const TestCa& ca, const std::string& serverConfig = {});
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;
  ~Nginx();

  const std::filesystem::path& Root() const { return root_; }
  std::string HttpUrl(const std::string& path) const;
  std::string HttpsUrl(const std::string& path) const;

 private:
  test_support::TempDir prefix_;
  std::filesystem::path root_;
  int httpPort_ = 0;
  int httpsPort_ = 0;
  pid_t pid_ = -1;
};

// The devserver of the CTest fixture (environment CLUB_DEVSERVER_PORTS); "" when not running.
std::string DevserverUrl(const std::string& path);


}  // namespace web_test
