#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// Completions of asynchronous work, handed from any thread to the main thread. They run in the
// frame's completion phase, in the order they were posted (the order the work finished), each
// inside the engine's guard. A completion posted while the queue is being drained runs in the
// next frame. Workers keep the queue through its shared_ptr; after the player closes it, posts are
// dropped (and destroyed on the posting thread).
class MainThreadQueue {
 public:
  using Completion = std::function<void()>;

  // Any thread. False when the queue is closed.
  bool Post(Completion completion);
  // Main thread: runs what was posted before the call; returns how many ran.
  std::size_t Drain();
  std::size_t GetPendingCount() const;
  void Close();
  bool IsClosed() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Completion> queue_;
  bool closed_ = false;
};

}  // namespace engine
