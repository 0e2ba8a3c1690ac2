#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>

#include "net/socket/IPEndPoint.h"
#include "net/socket/SocketError.h"

namespace club {

// The arguments of an asynchronous connect: the remote end point, and the completion that the
// transport signals with the connect's outcome. A transport whose connect finishes later leaves a
// probe that waits for it; the waiting side never blocks longer than a short slice, so a stop
// request is seen at once.
class SocketConnectArgs {
 public:
  // Waits at most waitMs for the connect; its outcome once it has finished, nothing before.
  using Probe = std::function<std::optional<SocketError>(int waitMs)>;

  explicit SocketConnectArgs(IPEndPoint remote) : remote_(remote) {}

  const IPEndPoint& RemoteEndPoint() const { return remote_; }
  // The connect's outcome; Success until it has completed.
  SocketError Error() const;
  bool IsCompleted() const;

  // Transport side: the connect has finished.
  void Complete(SocketError error);
  // Transport side: the connect is under way; probe tells when it has finished.
  void SetPending(Probe probe);

  // Waits at most timeout for the completion: true when it came, false on time-out or stop.
  bool WaitCompleted(std::chrono::milliseconds timeout, std::stop_token stop);

 private:
  IPEndPoint remote_;
  mutable std::mutex mutex_;
  std::condition_variable_any completed_;
  bool done_ = false;
  SocketError error_ = SocketError::Success;
  Probe probe_;
};

}  // namespace club
