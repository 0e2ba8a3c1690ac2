#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/types.h>

namespace club::test {

// A devserver of the test's own (tools/devserver), started with the project's development
// settings, scripted over its control port and stopped (stdin closed) when the object dies.
class DevServer {
 public:
  explicit DevServer(const std::vector<std::string>& extraArgs = {});
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;
  ~DevServer();

  int SocketPort() const { return socketPort_; }
  // Its ports line: "socket", "http", "https", "control", "ca" (the test authority's PEM file).
  const nlohmann::json& Ports() const { return ports_; }
  // Sends one control command; throws std::runtime_error unless the answer says "ok".
  nlohmann::json Command(const nlohmann::json& command);

 private:
  std::string ReadLine(int fd, int timeoutMs);

  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int stdoutFd_ = -1;
  int controlFd_ = -1;
  int socketPort_ = 0;
  nlohmann::json ports_;
  std::string controlBuffer_;
  std::string stdoutBuffer_;
};

}  // namespace club::test
