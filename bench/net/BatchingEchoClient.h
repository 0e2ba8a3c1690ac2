#pragma once

// The physical limit of a framed exchange over one TCP socket: a plain non-blocking client that
// keeps `inFlight` frames out, writes every frame it has queued in one sendmsg, reads all that is
// available in as few recvs as the buffer allows and cuts the frames out of what it read (length
// prefix, then the body; the bodies are not copied anywhere). No thread hand-over, no queue, no
// packet objects: what is left is the kernel's work and the cut.

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

#include "bench/net/LoopbackEcho.h"

namespace bench_net {

class BatchingEchoClient {
 public:
  BatchingEchoClient(int port, Bytes frame, int inFlight)
      : frame_(std::move(frame)), in_(std::max<std::size_t>(frame_.size(), 256 * 1024)), queued_(inFlight) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~BatchingEchoClient() { ::close(fd_); }
  BatchingEchoClient(const BatchingEchoClient&) = delete;
  BatchingEchoClient& operator=(const BatchingEchoClient&) = delete;

  bool Connected() const { return connected_; }
  std::int64_t Received() const { return received_; }

  // One pass: writes what is queued, waits for input, reads all of it and cuts its frames; each
  // whole frame read queues one more to write. False when the socket failed.
  bool Pass() {
    if (queued_ > 0 && !WriteQueued()) return false;
    pollfd entry{fd_, static_cast<short>(POLLIN | (queued_ > 0 ? POLLOUT : 0)), 0};
    // Frames are always out: a second without a byte back means the echo is gone.
    const int ready = ::poll(&entry, 1, 1000);
    if (ready <= 0) return ready < 0 && errno == EINTR;
    if ((entry.revents & POLLIN) == 0) return (entry.revents & (POLLERR | POLLHUP)) == 0;
    return ReadAvailable();
  }

 private:
  bool WriteQueued() {
    iovec parts[64];
    int count = 0;
    const int frames = std::min(queued_, 63);
    const std::size_t size = frame_.size();
    if (sentOfFirst_ > 0) {
      parts[count++] = {frame_.data() + sentOfFirst_, size - sentOfFirst_};
    }
    while (count < frames) parts[count++] = {frame_.data(), size};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    const ssize_t n = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    // Whole frames written leave the queue; a partial one is finished first next time.
    std::size_t written = static_cast<std::size_t>(n);
    if (sentOfFirst_ > 0) {
      const std::size_t rest = size - sentOfFirst_;
      if (written < rest) {
        sentOfFirst_ += written;
        return true;
      }
      written -= rest;
      sentOfFirst_ = 0;
      --queued_;
      ++sent_;
    }
    const auto whole = static_cast<int>(written / size);
    queued_ -= whole;
    sent_ += whole;
    sentOfFirst_ = written % size;
    return true;
  }

  bool ReadAvailable() {
    for (;;) {
      const ssize_t n = ::recv(fd_, in_.data(), in_.size(), 0);
      if (n == 0) return false;
      if (n < 0) return errno == EAGAIN || errno == EINTR;
      Cut(in_.data(), static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < in_.size()) return true;
    }
  }

  // Walks the frames in the bytes read: a length prefix (it may span two reads), then its body.
  void Cut(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
      if (bodyLeft_ > 0) {
        const std::size_t taken = std::min(bodyLeft_, size - at);
        bodyLeft_ -= taken;
        at += taken;
        if (bodyLeft_ == 0) FrameDone(bytes + at);
        continue;
      }
      header_ |= static_cast<std::uint32_t>(bytes[at++]) << (8 * headerBytes_);
      if (++headerBytes_ < 4) continue;
      bodyLeft_ = header_;
      header_ = 0;
      headerBytes_ = 0;
      if (bodyLeft_ == 0) FrameDone(bytes + at);
    }
  }

  void FrameDone(const std::uint8_t* end) {
    benchmark::DoNotOptimize(end);
    ++received_;
    ++queued_;
  }

  Bytes frame_;
  Bytes in_;
  int queued_;
  int fd_ = -1;
  bool connected_ = false;
  std::size_t sentOfFirst_ = 0;
  std::int64_t sent_ = 0;
  std::int64_t received_ = 0;
  std::size_t bodyLeft_ = 0;
  std::uint32_t header_ = 0;
  int headerBytes_ = 0;
};

}  // namespace bench_net
