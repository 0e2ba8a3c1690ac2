/*
 * Runs a script component's life cycle as a small state machine over a few flags, and ties its
 * tasks and delayed calls to the current World. Activate and OnEnabledChanged lead to CallEnable,
 * while Deactivate, OnEnabledChanged and BeginDestroy lead to CallDisable; enableCalled_ keeps the
 * two paired. Flags change before the script's callback runs, because a callback may re-enter
 * these methods. Destruction goes through BeginDestroy, CallOnDestroy and FinishDestroy, in that
 * order.
 */
#include "platform/engine/MonoBehaviour.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/World.h"

namespace engine {

MonoBehaviour::MonoBehaviour() = default;
// The flags not named here take their in-class defaults, so a copy of an awake component has still
// to run its own Awake and Start.
MonoBehaviour::MonoBehaviour(const MonoBehaviour& other) : Behaviour(other), ownSteps_(other.ownSteps_) {}
MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::Activate() {
  if (destroying_ || IsDestroyed()) return;
  GameObject* object = GetGameObject();
  if (object == nullptr || !object->ActiveInHierarchy()) return;
  if (!awoken_) {
    // Set ahead of the call, so that an activation re-entered from Awake does not run Awake again.
    awoken_ = true;
    if (detail::World* world = detail::World::Current()) world->Register(this);
    Guarded(this, [this] { Awake(); });
  }
  // Awake may have disabled, deactivated or destroyed this component, so the object is fetched and
  // every condition tested again.
  object = GetGameObject();
  if (IsEnabled() && !enableCalled_ && !destroying_ && object != nullptr && object->ActiveInHierarchy()) {
    CallEnable();
  }
}

void MonoBehaviour::Deactivate() {
  // Done even if OnEnable never ran: StartCoroutine asks only for an active object, so a disabled
  // component can own tasks too.
  if (detail::World* world = detail::World::Current()) world->tasks.StopAll(this);
  if (enableCalled_) CallDisable();
}

void MonoBehaviour::CallEnable() {
  enableCalled_ = true;
  if (detail::World* world = detail::World::Current()) world->RunnableChanged(this);
  Guarded(this, [this] { OnEnable(); });
  // OnEnable may have disabled the component or begun its destruction; then no Start is queued. A
  // later enable queues it, as long as started_ is still false.
  if (!started_ && enableCalled_ && !destroying_) {
    if (detail::World* world = detail::World::Current()) world->QueueStart(this);
  }
}

void MonoBehaviour::CallDisable() {
  enableCalled_ = false;
  if (detail::World* world = detail::World::Current()) world->RunnableChanged(this);
  Guarded(this, [this] { OnDisable(); });
}

// Before Awake a change needs no action, since Activate reads the flag itself. Unlike Deactivate,
// this path leaves running tasks alone.
void MonoBehaviour::OnEnabledChanged() {
  if (!awoken_ || destroying_ || IsDestroyed()) return;
  GameObject* object = GetGameObject();
  if (object == nullptr || !object->ActiveInHierarchy()) return;
  if (IsEnabled() && !enableCalled_) {
    CallEnable();
  } else if (!IsEnabled() && enableCalled_) {
    CallDisable();
  }
}

void MonoBehaviour::BeginDestroy() {
  // Raised before OnDisable, which from then on cannot enable the component again, start a task or
  // add a delayed call.
  destroying_ = true;
  if (enableCalled_) CallDisable();
}

void MonoBehaviour::CallOnDestroy() {
  if (awoken_) Guarded(this, [this] { OnDestroy(); });
}

void MonoBehaviour::FinishDestroy() {
  if (detail::World* world = detail::World::Current()) {
    world->tasks.StopAll(this);
    // Activate registers a component only once awoken_ is set, so one that never awoke has no
    // entry to remove.
    if (awoken_) world->Unregister(this);
    world->CancelInvokes(this, nullptr);
  }
}

void MonoBehaviour::DestroyNow() {
  BeginDestroy();
  CallOnDestroy();
  FinishDestroy();
  Component::DestroyNow();
}

Task MonoBehaviour::StartCoroutine(Task task) {
  if (!task.state_) return task;
  detail::TaskState& state = *task.state_;
  if (state.status != TaskStatus::NotStarted) {
    Console::LogError("StartCoroutine: the task has already been started", this);
    return task;
  }
  detail::World* world = detail::World::Current();
  GameObject* object = GetGameObject();
  if (world == nullptr || destroying_ || IsDestroyed() || object == nullptr || !object->ActiveInHierarchy()) {
    Console::LogError("Cannot start a task because the game object '" + GetName() +
                          "' is inactive or destroyed",
                      this);
    detail::TaskScheduler::Discard(state);
    return task;
  }
  world->tasks.Start(task.state_, this);
  return task;
}

void MonoBehaviour::StopCoroutine(const Task& task) {
  // A task started by another component is left running, as is an empty handle.
  if (!task.state_ || task.state_->owner != this) return;
  if (detail::World* world = detail::World::Current()) world->tasks.Stop(*task.state_);
}

void MonoBehaviour::StopAllCoroutines() {
  if (detail::World* world = detail::World::Current()) world->tasks.StopAll(this);
}

void MonoBehaviour::Invoke(const std::string& name, float delay, std::function<void()> call) {
  detail::World* world = detail::World::Current();
  if (world == nullptr || destroying_ || IsDestroyed()) return;
  // The rate of -1 marks a single call; InvokeRepeating lets no negative rate through, so the two
  // cannot be confused.
  world->AddInvoke(this, name, delay, -1, std::move(call));
}

void MonoBehaviour::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call) {
  detail::World* world = detail::World::Current();
  if (world == nullptr || destroying_ || IsDestroyed()) return;
  // Negated so that NaN is refused as well; a plain `rate <= 0.00001f` would be false for it.
  if (!(rate > 0.00001f)) {
    Console::LogError("InvokeRepeating: the repeat rate must be greater than 0.00001", this);
    return;
  }
  world->AddInvoke(this, name, delay, rate, std::move(call));
}

void MonoBehaviour::CancelInvoke(const std::string& name) {
  if (detail::World* world = detail::World::Current()) world->CancelInvokes(this, &name);
}

void MonoBehaviour::CancelInvoke() {
  if (detail::World* world = detail::World::Current()) world->CancelInvokes(this, nullptr);
}

bool MonoBehaviour::IsInvoking(const std::string& name) const {
  detail::World* world = detail::World::Current();
  return world != nullptr && world->IsInvoking(this, &name);
}

bool MonoBehaviour::IsInvoking() const {
  detail::World* world = detail::World::Current();
  return world != nullptr && world->IsInvoking(this, nullptr);
}

}  // namespace engine
