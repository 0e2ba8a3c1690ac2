/*
 * Gives transports default versions of the combined operations, built on Poll and SocketSend.
 */
#include "net/socket/SocketBase.h"

#include <climits>

namespace club {

SocketReadiness SocketBase::PollReadiness(int microSeconds, bool wantWrite) {
  SocketReadiness ready;
  ready.readable = Poll(microSeconds, SelectMode::SelectRead);
  // A zero timeout: asking for writability adds no waiting of its own.
  ready.writable = wantWrite && Poll(0, SelectMode::SelectWrite);
  ready.error = Poll(microSeconds, SelectMode::SelectError);
  return ready;
}

bool SocketBase::WaitReadable(int microSeconds, int) {
  return Poll(microSeconds, SelectMode::SelectRead);
}

// Only the first piece is offered, so the caller must go by the returned count and send the rest
// again.
int SocketBase::SocketSendGather(std::span<const std::span<const std::uint8_t>> pieces) {
  if (pieces.empty()) return 0;
  const std::span<const std::uint8_t> first = pieces.front();
  const int size = first.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(first.size());
  return SocketSend(first, 0, size, 0);
}

}  // namespace club
