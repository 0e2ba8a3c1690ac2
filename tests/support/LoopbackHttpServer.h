#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <mutex>
#include <string>
#include <stop_token>
#include <thread>
#include <vector>

namespace test_support {

// A small HTTP/1.1 server on 127.0.0.1 serving the files under a folder by their path (GET only,
// one connection at a time, "Connection: close"); anything missing or outside the folder is a 404.
// It counts the requests per path and keeps the headers and body of the latest one, for tests of
// clients. A path may be given a fixed reply (any method), and the server may be told to hang:
// it then reads each request and answers nothing until the hang is lifted or the server ends.
class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
  };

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
  // The body of the latest request of the path (read by its Content-Length), or "".
  std::string LastBody(const std::string& path) const;
  // Every body received on the path, in order.
  std::vector<std::string> Bodies(const std::string& path) const;
  // Answers every request of the path with this reply instead of a file.
  void SetReply(const std::string& path, Reply reply);
  // A hostile answer for the path: a 200 whose head declares `declared` bytes (no Content-Length
  // when 0, the body then ends with the connection), then zeros until `streamed` bytes are out,
  // the client goes or the server ends. kEndless streams for ever.
  static constexpr std::uint64_t kEndless = ~std::uint64_t{0};
  void SetStream(const std::string& path, std::uint64_t declared, std::uint64_t streamed);
  // The body bytes sent on the path's streams so far.
  std::uint64_t StreamedBytes(const std::string& path) const;
  void SetHang(bool hang) { hang_.store(hang); }

 private:
  void Serve(std::stop_token stop);
  void Answer(int client, const std::stop_token& stop);

  std::filesystem::path root_;
  int fd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::map<std::string, std::string>> headers_;
  std::map<std::string, std::vector<std::string>> bodies_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> streams_;
  std::map<std::string, std::uint64_t> streamed_;
  std::atomic<bool> hang_{false};
  std::atomic<int> total_{0};
  std::jthread thread_;
};

}  // namespace test_support
