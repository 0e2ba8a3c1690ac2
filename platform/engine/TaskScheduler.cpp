/*
 * Drives the coroutines of one player. A started task enters the list and runs to its first
 * suspension; after that RunWaits resumes it once its recorded wait is over. Run carries on
 * through children and awaiting parents within the same call, and an ended task goes through
 * Retire, which frees its frame. Ended tasks stay in the list until Compact, because the loops
 * here walk it by index while steps may add to it.
 */
#include "platform/engine/TaskScheduler.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/Guard.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/World.h"

namespace engine::detail {

TaskScheduler::~TaskScheduler() { StopEverything(); }

void TaskScheduler::Start(const std::shared_ptr<TaskState>& task, MonoBehaviour* owner) {
  task->owner = owner;
  task->status = TaskStatus::Running;
  ++owner->liveTasks_;
  tasks_.push_back(task);
  Run(task);
}

void TaskScheduler::Discard(TaskState& task) {
  task.status = TaskStatus::Stopped;
  if (task.handle) {
    auto handle = task.handle;
    // Cleared before the destroy so that the TaskState destructor does not free the same frame
    // again.
    task.handle = {};
    handle.destroy();
  }
}

// Runs while the parent is still inside its resume call, so a new child is only registered here.
// Run starts it through startChild once the parent has suspended. A child that is already running
// just gains another awaiter.
void TaskScheduler::Await(TaskState& parent, const std::shared_ptr<TaskState>& child) {
  parent.wait = WaitKind::Child;
  parent.child = child;
  child->awaiters.push_back(parent.weak_from_this());
  if (child->status == TaskStatus::NotStarted) {
    child->owner = parent.owner;
    child->status = TaskStatus::Running;
    child->startedBy = parent.weak_from_this();
    if (child->owner != nullptr) ++child->owner->liveTasks_;
    tasks_.push_back(child);
    parent.startChild = true;
  }
}

// Detaches and returns the parents still waiting for this task. Parents that were freed, have
// ended or wait for something else are left out. With their wait set to None, RunWaits passes over
// the returned ones, so the caller decides how they go on.
std::vector<std::shared_ptr<TaskState>> TaskScheduler::TakeAwaiters(TaskState& task) {
  std::vector<std::shared_ptr<TaskState>> waiting;
  for (const auto& weak : task.awaiters) {
    auto parent = weak.lock();
    if (parent && parent->status == TaskStatus::Running && parent->wait == WaitKind::Child &&
        parent->child.get() == &task) {
      parent->child.reset();
      parent->wait = WaitKind::None;
      waiting.push_back(std::move(parent));
    }
  }
  task.awaiters.clear();
  return waiting;
}

void TaskScheduler::Retire(TaskState& task, TaskStatus status) {
  // Only a running task was counted in its owner's liveTasks_, so the status is read before it is
  // overwritten.
  const bool wasRunning = task.status == TaskStatus::Running;
  task.status = status;
  task.stopRequested = false;
  task.done = nullptr;
  task.child.reset();
  task.wait = WaitKind::None;
  if (wasRunning && task.owner != nullptr) --task.owner->liveTasks_;
  task.owner = nullptr;
  if (task.handle) {
    // Destroying the frame runs the destructors of its locals (which must not call the engine).
    auto handle = task.handle;
    task.handle = {};
    handle.destroy();
  }
}

void TaskScheduler::Fail(TaskState& task) {
  // Destroying frames below can drop the last other reference to this task, and its error is still
  // needed for the parents.
  std::shared_ptr<TaskState> keep = task.shared_from_this();
  auto waiting = TakeAwaiters(task);
  Retire(task, TaskStatus::Failed);
  // Every task awaiting it ends too, up to the root; the error was logged once already.
  for (const auto& parent : waiting) {
    parent->error = task.error;
    Fail(*parent);
  }
}

// Resumes a task and whatever follows directly from that step. The loop moves to a child or a
// parent instead of calling itself, so a long chain of single awaiters does not deepen the stack.
// With three awaiters, the first two run in nested calls and the third continues the loop.
void TaskScheduler::Run(std::shared_ptr<TaskState> task) {
  while (task) {
    TaskState& t = *task;
    if (t.status != TaskStatus::Running || t.running || !t.handle) return;
    t.wait = WaitKind::None;
    t.done = nullptr;
    t.running = true;
    t.handle.resume();
    t.running = false;
    if (t.handle.done()) {
      if (t.error) {
        const MonoBehaviour* owner = t.owner;
        Console::LogException(t.error, IsAlive(owner) ? owner : nullptr);
        Fail(t);
        return;
      }
      const bool stopped = t.stopRequested;
      auto waiting = TakeAwaiters(t);
      Retire(t, stopped ? TaskStatus::Stopped : TaskStatus::Finished);
      if (waiting.empty()) return;
      // The awaiting tasks go on at once, in the order they started waiting.
      for (std::size_t i = 0; i + 1 < waiting.size(); ++i) Run(waiting[i]);
      task = waiting.back();
      continue;
    }
    // The step asked for its own stop and then suspended. As running is false again, Stop can now
    // free the frame.
    if (t.stopRequested) {
      t.stopRequested = false;
      Stop(t);
      return;
    }
    if (t.startChild) {
      t.startChild = false;
      // The child takes its first step now. If it ends without suspending, the parent is among its
      // awaiters and resumes in this same loop.
      task = t.child;
      continue;
    }
    return;
  }
}

void TaskScheduler::Stop(TaskState& task) {
  if (task.status == TaskStatus::NotStarted) {
    Discard(task);
    return;
  }
  if (task.status != TaskStatus::Running) return;
  if (task.running) {
    // It stopped itself (or its owner) from its own step: the frame goes when the step ends.
    task.stopRequested = true;
    return;
  }
  std::shared_ptr<TaskState> keep = task.shared_from_this();
  std::shared_ptr<TaskState> ownChild;
  // Only a child that this task started is stopped with it; one that was already running when
  // awaited goes on. It must be noted before Retire, which drops the child reference.
  if (task.wait == WaitKind::Child && task.child && task.child->startedBy.lock().get() == &task) {
    ownChild = task.child;
  }
  auto waiting = TakeAwaiters(task);
  Retire(task, TaskStatus::Stopped);
  // A stopped task counts as ended: its awaiters go on at the next task phase.
  for (const auto& parent : waiting) parent->wait = WaitKind::Ready;
  if (ownChild) Stop(*ownChild);
}

void TaskScheduler::StopAll(MonoBehaviour* owner) {
  if (owner == nullptr || owner->liveTasks_ == 0) return;
  // Tasks added during the loop are not visited. The shared pointer is copied because a growing
  // list may move its elements.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
    std::shared_ptr<TaskState> task = tasks_[i];
    if (task->owner == owner && task->status == TaskStatus::Running) Stop(*task);
  }
}

void TaskScheduler::RunWaits(bool endOfFrame) {
  World* world = World::Current();
  if (world == nullptr) return;
  const int frame = world->clock.frameCount;
  // Fixed before the loop, so tasks started by a step in this pass are first checked in the next
  // one.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
    std::shared_ptr<TaskState> task = tasks_[i];
    if (task->status != TaskStatus::Running || task->running) continue;
    bool ready = false;
    switch (task->wait) {
      case WaitKind::Ready: ready = true; break;
      // A wait prepared in frame 10 is ready in frame 11 at the earliest. The timed and polled
      // waits share this test, so waiting zero seconds still skips to the next frame.
      case WaitKind::NextFrame: ready = !endOfFrame && frame > task->waitFrame; break;
      case WaitKind::GameTime:
        ready = !endOfFrame && frame > task->waitFrame && world->clock.time >= task->waitTime;
        break;
      case WaitKind::RealTime:
        ready = !endOfFrame && frame > task->waitFrame && world->clock.Realtime() >= task->waitTime;
        break;
      case WaitKind::EndOfFrame: ready = endOfFrame && frame >= task->waitFrame; break;
      case WaitKind::Poll:
        if (!endOfFrame && frame > task->waitFrame) {
          try {
            // An empty predicate counts as met. One that throws fails the task and those awaiting
            // it, just like an exception from a step.
            ready = !task->done || task->done();
          } catch (...) {
            task->error = std::current_exception();
            const MonoBehaviour* owner = task->owner;
            Console::LogException(task->error, IsAlive(owner) ? owner : nullptr);
            Fail(*task);
            continue;
          }
        }
        break;
      case WaitKind::None:
      case WaitKind::Child: break;
    }
    if (ready) Run(task);
  }
}

void TaskScheduler::Compact() {
  // Erasing shifts the indexes that RunWaits and StopAll are walking by, so this must not run
  // inside either.
  std::erase_if(tasks_, [](const std::shared_ptr<TaskState>& task) { return task->status != TaskStatus::Running; });
}

void TaskScheduler::StopEverything() {
  // Stopping may free frames whose locals hold further tasks; work on a moved-out list.
  while (!tasks_.empty()) {
    auto batch = std::move(tasks_);
    tasks_.clear();
    for (const auto& task : batch) {
      if (task->status == TaskStatus::Running) {
        task->running = false;
        // Awaiters are not made Ready as in Stop: they are being stopped as well, and none may run
        // another step.
        for (auto& parent : TakeAwaiters(*task)) parent->wait = WaitKind::None;
        Retire(*task, TaskStatus::Stopped);
      }
    }
  }
}

std::size_t TaskScheduler::GetRunningCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
    return task->status == TaskStatus::Running;
  }));
}

}  // namespace engine::detail

