#include "core/thread/ThreadReaper.h"

#include <utility>

namespace club {

void ThreadFinishedFlag::Set() {
  {
    const std::lock_guard lock(mutex_);
    set_ = true;
  }
  changed_.notify_all();
}

bool ThreadFinishedFlag::IsSet() const {
  const std::lock_guard lock(mutex_);
  return set_;
}

bool ThreadFinishedFlag::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return set_; });
}

ThreadReaper& ThreadReaper::Instance() {
  static ThreadReaper reaper;
  return reaper;
}

ThreadReaper::~ThreadReaper() {
  JoinAll();
}

void ThreadReaper::Adopt(std::jthread thread, std::shared_ptr<const ThreadFinishedFlag> finished) {
  if (!thread.joinable()) {
    return;
  }
  thread.request_stop();
  std::vector<Adopted> done;
  {
    const std::lock_guard lock(mutex_);
    done = TakeFinishedLocked();
    adopted_.push_back({std::move(thread), std::move(finished)});
  }
  // Joined outside the lock: a finished thread returns at once, but no join ever holds our lock.
  for (auto& entry : done) {
    entry.thread.join();
  }
}

std::size_t ThreadReaper::Reap() {
  std::vector<Adopted> done;
  {
    const std::lock_guard lock(mutex_);
    done = TakeFinishedLocked();
  }
  for (auto& entry : done) {
    entry.thread.join();
  }
  return done.size();
}

std::size_t ThreadReaper::JoinAll() {
  std::vector<Adopted> all;
  {
    const std::lock_guard lock(mutex_);
    all.swap(adopted_);
  }
  for (auto& entry : all) {
    entry.thread.join();
  }
  return all.size();
}

std::size_t ThreadReaper::Count() const {
  const std::lock_guard lock(mutex_);
  return adopted_.size();
}

std::vector<ThreadReaper::Adopted> ThreadReaper::TakeFinishedLocked() {
  std::vector<Adopted> done;
  for (auto it = adopted_.begin(); it != adopted_.end();) {
    // A thread without a flag is joined at shutdown only.
    if (it->finished && it->finished->IsSet()) {
      done.push_back(std::move(*it));
      it = adopted_.erase(it);
    } else {
      ++it;
    }
  }
  return done;
}

}  // namespace club
