#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

// A small HTTP/1.1 server on 127.0.0.1 serving the files under a folder by their path (GET only,
// one connection at a time, "Connection: close"); anything missing or outside the folder is a 404.
// It counts the requests per path and keeps the headers of the latest one, for tests of clients.
class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::filesystem::path root);
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
  ~LoopbackHttpServer();

  // "http://127.0.0.1:<port>" followed by the path (which starts with '/').
  std::string Url(const std::string& path) const;
  int Port() const { return port_; }
  int Requests(const std::string& path) const;
  int TotalRequests() const { return total_.load(); }
  // The value of a header (name in lower case) of the latest request of the path, or "".
  std::string LastHeader(const std::string& path, const std::string& name) const;

 private:
  void Serve(std::stop_token stop);
  void Answer(int client);

  std::filesystem::path root_;
  int fd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::map<std::string, std::string>> headers_;
  std::atomic<int> total_{0};
  std::jthread thread_;
};

}  // namespace test_support
