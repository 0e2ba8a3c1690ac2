/*
 * Hands a connect's outcome to the waiting thread under one mutex, whether the transport calls
 * Complete itself or the waiter's own probe call returns it.
 */
#include "net/socket/SocketConnectArgs.h"

#include <algorithm>

namespace club {

namespace {

// How long one probe or wait may block before the stop request is looked at again.
constexpr std::chrono::milliseconds Slice{20};

}  // namespace

SocketError SocketConnectArgs::Error() const {
  const std::lock_guard lock(mutex_);
  return error_;
}

bool SocketConnectArgs::IsCompleted() const {
  const std::lock_guard lock(mutex_);
  return done_;
}

void SocketConnectArgs::Complete(SocketError error) {
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
    error_ = error;
  }
  completed_.notify_all();
}

void SocketConnectArgs::SetPending(Probe probe) {
  const std::lock_guard lock(mutex_);
  probe_ = std::move(probe);
}

bool SocketConnectArgs::WaitCompleted(std::chrono::milliseconds timeout, std::stop_token stop) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Probe probe;
    {
      std::unique_lock lock(mutex_);
      // Looked at before stop and deadline, so an outcome found in the last slice still counts.
      if (done_) return true;
      if (stop.stop_requested()) return false;
      // Copied so that the probe blocks without the mutex, which Complete takes again.
      probe = probe_;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Rounded up: 0.4 ms left waits 1 ms, where 0 would spin until the deadline.
    const auto wait = std::min(Slice, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    if (probe) {
      if (auto outcome = probe(static_cast<int>(wait.count()))) Complete(*outcome);
    } else {
      std::unique_lock lock(mutex_);
      completed_.wait_for(lock, stop, wait, [this] { return done_; });
    }
  }
}

}  // namespace club
