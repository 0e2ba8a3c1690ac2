#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Task.h"

namespace engine {

// The script component base: the engine calls its life-cycle steps.
//  - Awake, then OnEnable, run inside AddComponent on an active object; on an inactive object they
//    wait until it first becomes active in the hierarchy.
//  - Start runs once, before the first FixedUpdate/Update/LateUpdate pass it takes part in.
//    Components added during a pass take part from the next pass on.
//  - OnDisable runs each time it stops being active and enabled, and before OnDestroy.
//  - OnDestroy runs when it (or its object) is destroyed, if Awake ran.
// Every call runs inside the engine's guard.
class MonoBehaviour : public Behaviour {
 public:
  MonoBehaviour();
  // Copies the enabled flag and the derived type's state; the life cycle starts afresh.
  MonoBehaviour(const MonoBehaviour& other);
  ~MonoBehaviour() override;

  MonoBehaviour* AsMonoBehaviour() noexcept final { return this; }

  // Step-wise tasks: the first step runs inside the call. Refused (logged, the task never runs) on
  // an object inactive in the hierarchy or a destroyed component.
  Task StartCoroutine(Task task);
  void StopCoroutine(const Task& task);
  void StopAllCoroutines();

  // Calls `call` (or OnInvoke(name) when none is given) after `delay` seconds of game time.
  void Invoke(const std::string& name, float delay, std::function<void()> call = {});
  // First call after `delay`, then every `rate` seconds (at most one call per frame).
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call = {});
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  bool HasAwoken() const noexcept { return awoken_; }
  bool HasStarted() const noexcept { return started_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // The immediate-mode interface pass.
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Target of Invoke/InvokeRepeating without a callable (scripted components dispatch by name).
  virtual void OnInvoke(const std::string& /*name*/) {}

  void OnEnabledChanged() override;
  void DestroyNow() override;

 private:
  friend class detail::World;
  friend class detail::TaskScheduler;
  friend class GameObject;

  // Awake if it has not run, then OnEnable if enabled; only while the object is active.
  void Activate();
  // Stops the tasks and runs OnDisable if OnEnable had run.
  void Deactivate();
  void CallEnable();
  void CallDisable();
  // Destruction in three steps, so that a subtree gets every OnDisable before any OnDestroy.
  void BeginDestroy();
  void CallOnDestroy();
  void FinishDestroy();

  // The passes (a bit each: FixedUpdate, Update, LateUpdate, OnGUI) a T has a step of its own for;
  // set by AddComponent, copied with the component, every pass for one made any other way. Named
  // through T, a step T (or a class between) redeclared is no longer the empty one here: it is not
  // accessible from here, or its pointer is of another class's type.
  template <class T>
  static constexpr std::uint8_t StepsOf() {
    using Inherited = void (MonoBehaviour::*)();
    std::uint8_t own = 0;
    if constexpr (!requires { { &T::FixedUpdate } -> std::same_as<Inherited>; }) own |= 1;
    if constexpr (!requires { { &T::Update } -> std::same_as<Inherited>; }) own |= 2;
    if constexpr (!requires { { &T::LateUpdate } -> std::same_as<Inherited>; }) own |= 4;
    if constexpr (!requires { { &T::OnGUI } -> std::same_as<Inherited>; }) own |= 8;
    return own;
  }

  std::uint8_t ownSteps_ = 0xF;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool pendingStart_ = false;
  std::size_t registryIndex_ = 0;
  // Where the world's list of behaviours waiting to start holds this one, while pendingStart_.
  std::size_t pendingStartSlot_ = 0;
  int liveTasks_ = 0;
};

}  // namespace engine
