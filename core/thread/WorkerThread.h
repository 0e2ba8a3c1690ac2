#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "core/thread/ThreadReaper.h"

namespace club {

// A worker thread stopped cooperatively: its body gets a stop token, owners wait for its finished
// flag with a time-out, and a thread that is still running when its owner lets go is handed to the
// ThreadReaper instead of being joined on the spot (or detached). The body's exceptions are caught
// and logged with the thread's name; the finished flag is set after the body has returned.
class WorkerThread {
 public:
  using Body = std::function<void(std::stop_token)>;

  WorkerThread() = default;
  WorkerThread(std::string name, Body body);
  WorkerThread(WorkerThread&&) noexcept = default;
  WorkerThread& operator=(WorkerThread&& other) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Requests the stop, then Release().
  ~WorkerThread();

  // A thread was started and not released yet.
  bool Started() const { return thread_.joinable(); }
  void RequestStop();
  // The body has returned (true also for a thread that was never started).
  bool Finished() const;
  // Timed wait on the finished flag; true when the body has returned.
  bool WaitFinished(std::chrono::milliseconds timeout) const;
  // Joins a finished thread, or hands a running one to the reaper (which requests its stop). The
  // object is empty afterwards. True when the thread was joined here.
  bool Release();

 private:
  std::shared_ptr<ThreadFinishedFlag> finished_;
  std::jthread thread_;
};

}  // namespace club
