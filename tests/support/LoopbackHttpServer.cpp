/*
 * Serves HTTP on the loopback address from one background thread, so tests can exercise real
 * network code. Serve accepts one connection at a time and hands it to Answer, which reads the
 * request, records it and sends back a set stream, a set reply or a file below the root, in that
 * order of preference. The maps of counts, headers, bodies, replies and streams are shared with
 * the test's thread, and `mutex_` guards them. Each connection is closed after one answer.
 */
#include "tests/support/LoopbackHttpServer.h"

#include "tests/support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace test_support {

namespace {

// The parameter is an unsigned char because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// send may take only part of the data, so the rest is sent again from where it stopped. A client
// that has gone ends the loop quietly; MSG_NOSIGNAL keeps that from raising SIGPIPE, which would
// end the test process.
void SendAll(int client, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(client, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::filesystem::path root) : root_(std::move(root)) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  port_ = fd_ < 0 ? 0 : BindLoopback(fd_);
  if (port_ == 0 || ::listen(fd_, 16) != 0) {
    // The destructor does not run when a constructor throws, so the socket is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("cannot listen on loopback");
  }
  // The thread starts last, once the socket listens. A client may connect as soon as the
  // constructor returns; the connection waits in the backlog until it is accepted.
  thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

// The thread must have ended before the socket is closed, since it still polls that descriptor,
// whose number could be given to another file.
LoopbackHttpServer::~LoopbackHttpServer() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = counts_.find(path);
  return found == counts_.end() ? 0 : found->second;
}

// Header names are stored in lower case, so the asked name is lowered too; the path must match
// exactly, without its query. A later request to the path replaces all the headers of the earlier
// one.
std::string LoopbackHttpServer::LastHeader(const std::string& path, const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = headers_.find(path);
  if (found == headers_.end()) return {};
  const auto header = found->second.find(Lower(name));
  return header == found->second.end() ? std::string() : header->second;
}

// Empty both when the path was never requested and when its last body was empty; Requests tells
// the two apart.
std::string LoopbackHttpServer::LastBody(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = bodies_.find(path);
  return found == bodies_.end() || found->second.empty() ? std::string() : found->second.back();
}

std::vector<std::string> LoopbackHttpServer::Bodies(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = bodies_.find(path);
  return found == bodies_.end() ? std::vector<std::string>() : found->second;
}

void LoopbackHttpServer::SetReply(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

// `declared` is the length announced in the head and `streamed` the number of bytes really sent.
// Declaring 1000 and streaming 400 gives a broken-off download; declaring 0 leaves the length
// header out.
void LoopbackHttpServer::SetStream(const std::string& path, std::uint64_t declared, std::uint64_t streamed) {
  std::lock_guard lock(mutex_);
  streams_[path] = {declared, streamed};
}

std::uint64_t LoopbackHttpServer::StreamedBytes(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = streamed_.find(path);
  return found == streamed_.end() ? 0 : found->second;
}

void LoopbackHttpServer::Serve(std::stop_token stop) {
  while (!stop.stop_requested()) {
    pollfd watch{fd_, POLLIN, 0};
    // Short waits, so that a stop is seen soon.
    if (::poll(&watch, 1, 20) <= 0) continue;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    try {
      // The exchange runs on this thread, so a slow or hanging one holds up the connections behind
      // it.
      Answer(client, stop);
    } catch (const std::exception&) {
      // A broken exchange ends that connection only.
    }
    ::close(client);
  }
}

void LoopbackHttpServer::Answer(int client, const std::stop_token& stop) {
  std::string request;
  char buffer[4096];
  // One recv may bring part of the head or already some of the body, so reading goes on until the
  // blank line. A client silent for two seconds gets no answer, and the request is not counted.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd watch{client, POLLIN, 0};
    if (::poll(&watch, 1, 2000) <= 0) return;
    const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  std::istringstream lines(request.substr(0, request.find("\r\n\r\n")));
  std::string line;
  std::getline(lines, line);
  std::istringstream first(line);
  std::string method, target;
  first >> method >> target;
  // "/a.bin?v=2" is recorded and looked up as "/a.bin"; without a question mark the whole target
  // is taken.
  std::string path = target.substr(0, target.find('?'));
  std::map<std::string, std::string> headers;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    headers[Lower(line.substr(0, colon))] = value;
  }
  // The body follows the head; bounded, so that a test cannot make the server grow without end.
  std::size_t length = 0;
  if (const auto found = headers.find("content-length"); found != headers.end()) {
    // At most 1 MiB of the body is read. A length that is not a number makes stoul throw, which
    // Serve catches before it closes the connection.
    length = std::min<std::size_t>(std::stoul(found->second), 1U << 20);
  }
  // Bytes that arrived together with the head are the start of the body; the loop reads just what
  // is missing.
  std::string body = request.substr(request.find("\r\n\r\n") + 4);
  while (body.size() < length) {
    pollfd watch{client, POLLIN, 0};
    if (::poll(&watch, 1, 2000) <= 0) return;
    const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    body.append(buffer, static_cast<std::size_t>(got));
  }
  body.resize(std::min(body.size(), length));
  std::optional<Reply> reply;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> stream;
  {
    // The request is recorded before any answer is sent, so a client that has its reply also finds
    // its request counted. The reply and stream settings are copied out, so the lock is not held
    // during slow sends.
    std::lock_guard lock(mutex_);
    ++counts_[path];
    headers_[path] = std::move(headers);
    bodies_[path].push_back(std::move(body));
    if (const auto found = replies_.find(path); found != replies_.end()) reply = found->second;
    if (const auto found = streams_.find(path); found != streams_.end()) stream = found->second;
  }
  ++total_;
  while (hang_.load() && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Still set here means that the wait ended by a stop: the connection closes without an answer.
  // If the test cleared the flag, the request is answered as usual.
  if (hang_.load()) return;
  if (stream) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    if (stream->first > 0) head += "Content-Length: " + std::to_string(stream->first) + "\r\n";
    head += "Connection: close\r\n\r\n";
    SendAll(client, head.data(), head.size());
    const std::vector<char> zeros(64 * 1024, 0);
    for (std::uint64_t sent = 0; sent < stream->second && !stop.stop_requested();) {
      // Waits for room, so that a client that stopped reading without closing ends the stream too.
      pollfd watch{client, POLLOUT, 0};
      if (::poll(&watch, 1, 2000) <= 0 || (watch.revents & (POLLERR | POLLHUP)) != 0) return;
      // Sends at most 64 KiB a round: 100000 bytes go as 65536 and then 34464, if the socket takes
      // each chunk whole.
      const std::size_t chunk =
          static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), stream->second - sent));
      const ssize_t n = ::send(client, zeros.data(), chunk, MSG_NOSIGNAL | MSG_DONTWAIT);
      // A full socket buffer is no error: the loop goes back to poll and tries again.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) return;
      sent += static_cast<std::uint64_t>(n);
      std::lock_guard lock(mutex_);
      // Counts what the socket accepted, which can be more than the client has read. The sum runs
      // on over repeated requests to the path.
      streamed_[path] += static_cast<std::uint64_t>(n);
    }
    return;
  }
  if (reply) {
    // A set reply answers any method, and its length is taken from the body, so the two agree.
    const std::string head = "HTTP/1.1 " + std::to_string(reply->status) + " Reply\r\nContent-Length: " +
                             std::to_string(reply->body.size()) + "\r\nContent-Type: " + reply->contentType +
                             "\r\nConnection: close\r\n\r\n";
    SendAll(client, head.data(), head.size());
    SendAll(client, reply->body.data(), reply->body.size());
    return;
  }

  std::vector<char> content;
  bool found = false;
  const std::filesystem::path relative = std::filesystem::path(path).relative_path().lexically_normal();
  // Normalizing resolves inner dots first: "/a/../b.bin" becomes "b.bin" and is served, while
  // "/../b.bin" still begins with ".." and gets a 404, as do an empty path and methods other than
  // GET.
  const bool inside = method == "GET" && !relative.empty() && *relative.begin() != "..";
  if (inside) {
    std::ifstream file(root_ / relative, std::ios::binary);
    // Opening a folder as a stream can succeed on Linux, so the file type is checked as well.
    if (file && std::filesystem::is_regular_file(root_ / relative)) {
      content.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      found = true;
    }
  }
  // An empty file and a missing one both have length 0; the status line tells them apart.
  const std::string head = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                           "\r\nContent-Length: " + std::to_string(content.size()) +
                           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
  SendAll(client, head.data(), head.size());
  SendAll(client, content.data(), content.size());
}

}  // namespace test_support
