#include "tests/net/DevServer.h"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace club::test {

namespace {

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot reach the devserver's control port");
  }
  return fd;
}

}  // namespace

DevServer::DevServer(const std::vector<std::string>& extraArgs) {
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> args = {CLUB_PYTHON,       CLUB_DEVSERVER,        "--config",
                                   CLUB_DEV_SETTINGS, "--exit-on-stdin-eof", "--quiet"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.emplace_back("PYTHONDONTWRITEBYTECODE=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const int spawned = posix_spawn(&pid_, CLUB_PYTHON, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  stdinFd_ = in[1];
  stdoutFd_ = out[0];
  if (spawned != 0) throw std::runtime_error("cannot start the devserver");
  ports_ = nlohmann::json::parse(ReadLine(stdoutFd_, 20000));
  socketPort_ = ports_.at("socket").get<int>();
  controlFd_ = ConnectLoopback(ports_.at("control").get<int>());
}

DevServer::~DevServer() {
  if (controlFd_ >= 0) close(controlFd_);
  if (stdinFd_ >= 0) close(stdinFd_);
  if (stdoutFd_ >= 0) close(stdoutFd_);
  if (pid_ <= 0) return;
  // Closing stdin ends it; give it a few seconds, then ask with SIGTERM.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string DevServer::ReadLine(int fd, int timeoutMs) {
  std::string& buffer = fd == controlFd_ ? controlBuffer_ : stdoutBuffer_;
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool done = false;
  while (!done) {
    const auto newline = buffer.find('\n');
    if (newline != std::string::npos) {
      line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      done = true;
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  if (!done) throw std::runtime_error("no line from the devserver in time");
  return line;
}

nlohmann::json DevServer::Command(const nlohmann::json& command) {
  const std::string text = command.dump() + "\n";
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(controlFd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("control channel closed");
    sent += static_cast<std::size_t>(n);
  }
  auto answer = nlohmann::json::parse(ReadLine(controlFd_, 70000));
  if (!answer.value("ok", false))
    throw std::runtime_error("devserver refused " + command.dump() + ": " + answer.dump());
  return answer;
}

}  // namespace club::test
