/*
 * Passes callables from posting threads to a draining one through a deque under a mutex; they run
 * and die outside the lock, so a callable may itself post to the queue or close it.
 */
#include "platform/engine/MainThreadQueue.h"

#include "platform/engine/Guard.h"

namespace engine {

bool MainThreadQueue::Post(Completion completion) {
  if (!completion) return false;
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      queue_.push_back(std::move(completion));
      return true;
    }
  }
  return false;  // `completion` dies here, outside the lock
}

std::size_t MainThreadQueue::Drain() {
  std::deque<Completion> batch;
  {
    // Swapping takes the whole backlog at once: with 3 queued, one of which posts another, this
    // call returns 3.
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  std::size_t ran = 0;
  while (!batch.empty()) {
    Completion completion = std::move(batch.front());
    batch.pop_front();
    Guarded(nullptr, completion);
    ++ran;
  }
  return ran;
}

std::size_t MainThreadQueue::GetPendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::Close() {
  std::deque<Completion> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
  }
}

bool MainThreadQueue::IsClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace engine
