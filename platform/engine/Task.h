#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class MonoBehaviour;

// Waits a task can co_await. Every wait lasts at least until the next frame.
struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0;  // game time (scaled)
};
struct WaitForSecondsRealtime {
  float seconds = 0;  // real time
};
struct WaitForEndOfFrame {};
// GCC 12 destroys a temporary of a co_await expression twice when it lives across the
// suspension, so a predicate whose lambda owns its captures (a shared_ptr by value) must be a named
// wait: `engine::WaitUntil wait{[p] {...}}; co_await std::move(wait);`. Reference captures are safe
// either way.
struct WaitUntil {
  std::function<bool()> predicate;  // checked once per frame after Update
};
struct WaitWhile {
  std::function<bool()> predicate;
};
// Any object with a keep-waiting test (load requests, web requests, scene loads) can be awaited,
// directly or through a shared_ptr; the test is checked once per frame after Update.
template <class T>
concept KeepWaitingObject = requires(T& object) {
  { object.KeepWaiting() } -> std::convertible_to<bool>;
};

enum class TaskStatus { Empty, NotStarted, Running, Finished, Stopped, Failed };

namespace detail {

class TaskScheduler;

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Poll, Child, Ready };

struct TaskState : std::enable_shared_from_this<TaskState> {
  TaskState() = default;
  TaskState(const TaskState&) = delete;
  TaskState& operator=(const TaskState&) = delete;
  ~TaskState();

  std::coroutine_handle<> handle;
  TaskStatus status = TaskStatus::NotStarted;
  MonoBehaviour* owner = nullptr;  // cleared when the task ends; the owner stops its tasks first
  WaitKind wait = WaitKind::None;
  int waitFrame = 0;
  double waitTime = 0;
  std::function<bool()> done;                  // for WaitKind::Poll: true once waiting is over
  std::shared_ptr<TaskState> child;            // for WaitKind::Child
  bool startChild = false;                     // the awaited child was not started yet
  std::weak_ptr<TaskState> startedBy;          // the parent that started this task by awaiting it
  std::vector<std::weak_ptr<TaskState>> awaiters;
  std::exception_ptr error;
  bool running = false;
  bool stopRequested = false;
};

void PrepareWait(TaskState& state, WaitKind kind, double seconds = 0, std::function<bool()> done = {});
bool IsEnded(const TaskState& state) noexcept;

}  // namespace detail

// A step-wise task: a C++20 coroutine returning Task, started with MonoBehaviour::StartCoroutine
// (which runs it up to its first suspension at once) or by co_await from another task (which
// starts it at once, on the same owner, and goes on in the same frame when it ends).
// Coroutines are member or free functions with by-value parameters, never capturing lambdas;
// co_await stands only as a statement or an initialiser.
class Task {
 public:
  class promise_type;

  Task() noexcept = default;

  TaskStatus GetStatus() const noexcept;
  // Finished, stopped, failed, or empty.
  bool IsDone() const noexcept;
  bool IsRunning() const noexcept { return GetStatus() == TaskStatus::Running; }
  explicit operator bool() const noexcept { return state_ != nullptr; }
  bool operator==(const Task& other) const noexcept { return state_ == other.state_; }

 private:
  friend class MonoBehaviour;
  friend class detail::TaskScheduler;
  explicit Task(std::shared_ptr<detail::TaskState> state) noexcept : state_(std::move(state)) {}

  std::shared_ptr<detail::TaskState> state_;
};

class Task::promise_type {
 public:
  Task get_return_object() {
    auto state = std::make_shared<detail::TaskState>();
    state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    state_ = state.get();
    return Task(std::move(state));
  }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { state_->error = std::current_exception(); }

  std::suspend_always await_transform(NextFrame) {
    detail::PrepareWait(*state_, detail::WaitKind::NextFrame);
    return {};
  }
  std::suspend_always await_transform(WaitForSeconds wait) {
    detail::PrepareWait(*state_, detail::WaitKind::GameTime, wait.seconds);
    return {};
  }
  std::suspend_always await_transform(WaitForSecondsRealtime wait) {
    detail::PrepareWait(*state_, detail::WaitKind::RealTime, wait.seconds);
    return {};
  }
  std::suspend_always await_transform(WaitForEndOfFrame) {
    detail::PrepareWait(*state_, detail::WaitKind::EndOfFrame);
    return {};
  }
  std::suspend_always await_transform(WaitUntil&& wait) {
    detail::PrepareWait(*state_, detail::WaitKind::Poll, 0, std::move(wait.predicate));
    return {};
  }
  std::suspend_always await_transform(WaitWhile&& wait) {
    detail::PrepareWait(*state_, detail::WaitKind::Poll, 0,
                        [predicate = std::move(wait.predicate)] { return !predicate(); });
    return {};
  }
  // The awaited object outlives the suspension: an lvalue lives in the frame, a temporary until
  // the end of the co_await statement.
  template <class T>
    requires KeepWaitingObject<std::remove_reference_t<T>>
  std::suspend_always await_transform(T&& object) {
    auto* target = &object;
    detail::PrepareWait(*state_, detail::WaitKind::Poll, 0, [target] { return !target->KeepWaiting(); });
    return {};
  }
  template <class T>
    requires KeepWaitingObject<T>
  std::suspend_always await_transform(std::shared_ptr<T> object) {
    detail::PrepareWait(*state_, detail::WaitKind::Poll, 0,
                        [object = std::move(object)] { return object == nullptr || !object->KeepWaiting(); });
    return {};
  }

  struct ChildAwaiter {
    detail::TaskState* self;
    std::shared_ptr<detail::TaskState> child;
    bool await_ready() const noexcept { return child == nullptr || detail::IsEnded(*child); }
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
  };
  ChildAwaiter await_transform(Task child) { return ChildAwaiter{state_, std::move(child.state_)}; }

 private:
  detail::TaskState* state_ = nullptr;
};

}  // namespace engine
