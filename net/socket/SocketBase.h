#pragma once

#include <cstdint>
#include <span>

#include "net/socket/SocketConnectArgs.h"

namespace club {

enum class SelectMode { SelectRead, SelectWrite, SelectError };

// What one wait found: data (or the peer's close) to read, room to write, a pending error.
struct SocketReadiness {
  bool readable = false;
  bool writable = false;
  bool error = false;
};

// The transport under a socket client: one platform socket and the few operations that the
// client's worker needs. RecreateSocket, IsConnected and Close run under the client's socket lock;
// Shutdown may come from another thread at any time to wake the worker's blocked calls (it never
// closes the descriptor, so only the worker closes its own socket); the rest runs on the worker.
class SocketBase {
 public:
  virtual ~SocketBase() = default;

  // A new socket of the family (AF_INET, AF_INET6); false while one is still open.
  virtual bool RecreateSocket(int addressFamily) = 0;
  virtual bool IsConnected() = 0;
  // Releases the socket; nothing without one. May throw SocketException after closing.
  virtual void Close() = 0;
  // Bytes of buffer[offset, offset + size) accepted; -1 when nothing could be sent now. Platform
  // failures throw SocketException.
  virtual int SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int flags) = 0;
  // Bytes delivered into buffer[offset, offset + size); 0 when none (or the peer has closed).
  virtual int SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int flags) = 0;
  // The platform poll's answer, waiting at most microSeconds (negative: without limit).
  virtual bool Poll(int microSeconds, SelectMode mode) = 0;
  // Data can be received now.
  virtual bool SocketPollRead() = 0;
  // Reading and errors (writing too when asked) found by one wait of at most microSeconds. Here:
  // one Poll per mode, the write poll without waiting.
  virtual SocketReadiness PollReadiness(int microSeconds, bool wantWrite);
  // Waits at most microSeconds for data to read or for wakeFd (a descriptor, -1: none) to become
  // readable; true when either happened. Here: Poll for reading, without watching wakeFd.
  virtual bool WaitReadable(int microSeconds, int wakeFd);
  // Sends the pieces' bytes in order as one write: the count accepted (from the first piece on),
  // 0 when nothing can be sent now, -1 when nothing could be sent (as SocketSend). Here:
  // SocketSend of the first piece.
  virtual int SocketSendGather(std::span<const std::span<const std::uint8_t>> pieces);
  // Starts a connect to args' end point: true when it is under way or done, its outcome signalled
  // through args; false when it could not start (args' error tells why).
  virtual bool ConnectAsync(SocketConnectArgs& args) = 0;
  // The client's clock: milliseconds since its connection loop began.
  virtual void Tick(std::int64_t milliseconds) = 0;
  // Shuts the socket down in both directions so that blocked and later calls return at once.
  virtual void Shutdown() = 0;
};

}  // namespace club
