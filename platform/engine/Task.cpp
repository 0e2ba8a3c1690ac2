/*
 * Holds the parts of a task that need the player's world: recording what a suspended coroutine
 * waits for, and passing an awaited child to the scheduler. PrepareWait only fills in the state;
 * the scheduler later compares it with the clock.
 */
#include "platform/engine/Task.h"

#include "platform/engine/TaskScheduler.h"
#include "platform/engine/World.h"

namespace engine {
namespace detail {

TaskState::~TaskState() {
  // Frees the frame of a task that was never started; ended tasks have already cleared their
  // handle.
  if (handle) handle.destroy();
}

bool IsEnded(const TaskState& state) noexcept {
  return state.status == TaskStatus::Finished || state.status == TaskStatus::Stopped ||
         state.status == TaskStatus::Failed;
}

void PrepareWait(TaskState& state, WaitKind kind, double seconds, std::function<bool()> done) {
  World* world = World::Current();
  const int frame = world != nullptr ? world->clock.frameCount : 0;
  state.wait = kind;
  state.waitFrame = frame;
  state.done = std::move(done);
  if (world == nullptr) return;
  switch (kind) {
    // Stored as an absolute deadline: at time 12.0, a wait of 1.5 seconds ends at 13.5.
    case WaitKind::GameTime: state.waitTime = world->clock.time + seconds; break;
    case WaitKind::RealTime: state.waitTime = world->clock.Realtime() + seconds; break;
    case WaitKind::EndOfFrame:
      // This frame's end when it is still ahead, else the next frame's.
      state.waitFrame = (world->inFrame && world->phase < FramePhase::EndOfFrame) ? frame : frame + 1;
      break;
    default: break;
  }
}

}  // namespace detail

TaskStatus Task::GetStatus() const noexcept { return state_ ? state_->status : TaskStatus::Empty; }

bool Task::IsDone() const noexcept { return !state_ || detail::IsEnded(*state_); }

void Task::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
  detail::World* world = detail::World::Current();
  if (world != nullptr) world->tasks.Await(*self, child);
}

}  // namespace engine
