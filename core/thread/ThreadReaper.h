#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace club {

// Set by a thread as the very last thing it does. Owners wait on it with a time-out instead of
// joining, so that a thread that does not end in time never blocks its owner.
class ThreadFinishedFlag {
 public:
  void Set();
  bool IsSet() const;
  // True when the flag was set within the timeout.
  bool WaitFor(std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool set_ = false;
};

// Process-wide keeper of threads that did not end within their owner's time-out. They have been
// told to stop; the reaper joins each once it has finished, and joins the rest at shutdown. No
// thread is ever detached or killed.
class ThreadReaper {
 public:
  static ThreadReaper& Instance();

  ThreadReaper(const ThreadReaper&) = delete;
  ThreadReaper& operator=(const ThreadReaper&) = delete;

  // Requests the thread's stop and keeps it until it has finished. Threads that finished
  // meanwhile are joined first.
  void Adopt(std::jthread thread, std::shared_ptr<const ThreadFinishedFlag> finished);

  // Joins the adopted threads that have finished; returns how many.
  std::size_t Reap();

  // Joins every adopted thread, waiting as long as it takes; returns how many. Runs at shutdown
  // (and from the destructor for what is left then).
  std::size_t JoinAll();

  // Adopted threads not joined yet.
  std::size_t Count() const;

 private:
  struct Adopted {
    std::jthread thread;
    std::shared_ptr<const ThreadFinishedFlag> finished;
  };

  ThreadReaper() = default;
  ~ThreadReaper();

  // Takes the finished entries out of the list; the caller joins them outside the lock.
  std::vector<Adopted> TakeFinishedLocked();

  mutable std::mutex mutex_;
  std::vector<Adopted> adopted_;
};

}  // namespace club
