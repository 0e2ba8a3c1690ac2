#pragma once

#include <atomic>
#include <mutex>

#include "net/socket/SocketBase.h"

namespace club {

// A non-blocking TCP stream socket. The descriptor is published atomically: the worker's calls read
// it without a lock, while creating, closing and shutting down take the transport's own lock, so a
// Shutdown from another thread never reaches a descriptor that was closed (and maybe reused).
class SocketTCP final : public SocketBase {
 public:
  static constexpr int SendTimeoutMs = 90000;
  static constexpr int ReceiveTimeoutMs = 90000;
  static constexpr int ReceiveBufferSize = 65536;
  static constexpr int SendBufferSize = 32768;

  SocketTCP() = default;
  SocketTCP(const SocketTCP&) = delete;
  SocketTCP& operator=(const SocketTCP&) = delete;
  ~SocketTCP() override;

  bool RecreateSocket(int addressFamily) override;
  bool IsConnected() override;
  void Close() override;
  // -1 without a socket or while it is not writable; never blocks. Sends never raise SIGPIPE.
  int SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int flags) override;
  // The flags are not passed on.
  int SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int flags) override;
  // Read: data or the peer's close can be read; write: a send would not block; error: a socket
  // error is pending.
  bool Poll(int microSeconds, SelectMode mode) override;
  bool SocketPollRead() override { return Poll(0, SelectMode::SelectRead); }
  // One poll for all three (write only when asked); nothing without a socket.
  SocketReadiness PollReadiness(int microSeconds, bool wantWrite) override;
  // One poll over the socket and the wake descriptor.
  bool WaitReadable(int microSeconds, int wakeFd) override;
  // One sendmsg over the pieces (at most IOV_MAX of them); 0 while the socket cannot take more.
  int SocketSendGather(std::span<const std::span<const std::uint8_t>> pieces) override;
  bool ConnectAsync(SocketConnectArgs& args) override;
  void Tick(std::int64_t) override {}
  void Shutdown() override;

  // The descriptor, -1 without a socket (for diagnostics and tests).
  int NativeHandle() const { return fd_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<int> fd_{-1};
};

}  // namespace club
