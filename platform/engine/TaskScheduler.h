#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Task.h"

namespace engine::detail {

// Runs the started tasks of one player: their steps, waits, stops and failures.
class TaskScheduler {
 public:
  TaskScheduler() = default;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;
  ~TaskScheduler();

  // Runs the first step at once.
  void Start(const std::shared_ptr<TaskState>& task, MonoBehaviour* owner);
  // Ends a task that will never run (refused start).
  static void Discard(TaskState& task);
  void Stop(TaskState& task);
  void StopAll(MonoBehaviour* owner);
  // Resumes the tasks whose wait is over: the waits checked after Update, or the end-of-frame ones.
  void RunWaits(bool endOfFrame);
  // Forgets ended tasks; only between phases.
  void Compact();
  // Stops every task (player shutdown).
  void StopEverything();
  std::size_t GetRunningCount() const;

  // From the awaiter: `parent` awaits `child`.
  void Await(TaskState& parent, const std::shared_ptr<TaskState>& child);

 private:
  void Run(std::shared_ptr<TaskState> task);
  void Retire(TaskState& task, TaskStatus status);
  void Fail(TaskState& task);
  std::vector<std::shared_ptr<TaskState>> TakeAwaiters(TaskState& task);

  std::vector<std::shared_ptr<TaskState>> tasks_;
};

}  // namespace engine::detail
