// Requests per second of the threaded HTTP manager against a loop of bare libcurl requests, both
// to one small keep-alive HTTP server on loopback in this process (so the peer costs the same).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/http/ThreadedHttpManager.h"

namespace {

// Answers every request on every connection with a 2-byte body, keep-alive.
class LoopbackServer {
 public:
  // Binds to port 0 on loopback, so the system picks a free port and getsockname() reads it back
  // for Url(). The socket already listens before the thread starts, so early clients wait in the
  // backlog.
  LoopbackServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listen_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::jthread([this](std::stop_token stop) { Accept(stop); });
  }
  // The acceptor is joined first, so nothing adds to connections_ while it is walked. All
  // connections are asked to stop before clear() joins them one by one; their poll timeouts then
  // run out together, about 50 ms for four idle connections instead of up to 200 ms.
  ~LoopbackServer() {
    acceptor_.request_stop();
    acceptor_.join();
    for (auto& connection : connections_) connection.request_stop();
    connections_.clear();
    ::close(listen_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok"; }

 private:
  void Accept(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      pollfd entry{listen_, POLLIN, 0};
      // The 50 ms timeout bounds how long a stop request goes unnoticed.
      if (::poll(&entry, 1, 50) <= 0) continue;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      // The descriptor is captured by value and belongs to Serve from here on, which closes it.
      if (fd >= 0) connections_.emplace_back([fd](std::stop_token s) { Serve(fd, s); });
    }
  }
  static void Serve(int fd, const std::stop_token& stop) {
    // The reply is sent without its terminating zero, and Content-Length matches the two bytes of
    // "ok", so the client knows where the next reply starts.
    static constexpr char kReply[] =
        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
    std::string buffer;
    char chunk[4096];
    while (!stop.stop_requested()) {
      pollfd entry{fd, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(n));
      // A blank line ends a request, which holds for requests without a body. Two requests in one
      // chunk get two replies; an incomplete one stays in the buffer until more bytes arrive.
      for (auto end = buffer.find("\r\n\r\n"); end != std::string::npos; end = buffer.find("\r\n\r\n")) {
        buffer.erase(0, end + 4);
        ::send(fd, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
      }
    }
    ::close(fd);
  }

  int listen_ = -1;
  int port_ = 0;
  std::jthread acceptor_;
  std::vector<std::jthread> connections_;
};

LoopbackServer& Server() {
  static LoopbackServer server;
  return server;
}

// Returning the full byte count tells libcurl the data was consumed; a different count would fail
// the transfer.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The baseline: one reused easy handle, one request after the other.
void BM_BareCurl(benchmark::State& state) {
  CURL* easy = curl_easy_init();
  const std::string url = Server().Url();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  for (auto _ : state) {
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
  }
  curl_easy_cleanup(easy);
  state.SetItemsProcessed(state.iterations());
}

// A batch of requests through the manager's channel, dispatched on this thread until all are in.
void BM_ThreadedManager(benchmark::State& state) {
  club::ThreadedHttpManager manager(static_cast<std::int32_t>(state.range(0)), 0);
  manager.Open();
  auto channel = manager.DefaultChannel();
  // Drops the three characters of "/ok" from the URL, since the path is given to Get() for each
  // request.
  channel->SetBaseUrl(Server().Url().substr(0, Server().Url().size() - 3));
  constexpr int kBatch = 32;
  std::int64_t requests = 0;
  for (auto _ : state) {
    // The callbacks hold a reference to this local, so the iteration waits until all 32 have run.
    int done = 0;
    for (int i = 0; i < kBatch; ++i)
      channel->Get(
          "/ok", nullptr, [&done](auto&, auto&) { ++done; }, false, 5000);
    while (done < kBatch) {
      manager.DispatchAll();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    requests += kBatch;
  }
  manager.Close();
  state.SetItemsProcessed(requests);
}

BENCHMARK(BM_BareCurl)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Five iterations of 32 make 160 requests per argument. Real time is used because the work and the
// waiting happen largely outside this thread's CPU time.
BENCHMARK(BM_ThreadedManager)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
