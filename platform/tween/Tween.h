#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Guard.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace tween {

using Callback = std::function<void()>;

// How a tween with several loops runs its next loop: again from the start, back from the end
// (every second loop), or onwards from where the last loop ended.
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

class Sequence;
class TweenManager;

// One animation over time: a tweener (a value between two ends), a path or a sequence of other
// tweens. Tweens are made by the shortcuts (To, Path, MakeSequence ...), which register them with
// the package; the package advances every playing tween once per frame and drops killed ones.
//
// Time: after the delay, the tween runs `loops` loops of `duration` seconds (loops -1: without
// end), scaled by its time scale, on game time or (independent update) on unscaled time.
//
// Callbacks the package raises run inside its update, in this order per step: start (first start,
// after the delay), play (after being set playing), update, step complete (end of every loop),
// complete. A tween completed or started during one update therefore reports at that update, so
// an empty sequence reports its completion at the next update. Callbacks of explicit calls (Pause,
// Rewind, Complete, Kill) run inside the call. Every callback runs in the engine's guard.
//
// Controls on a killed tween, or on a tween inside a sequence, do nothing. A tween with a target
// is killed silently (no callbacks) once its target is destroyed; a tween whose getter or setter
// throws is logged and killed silently.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // The shortest duration a tween keeps (a microsecond); a shorter one is a zero-length tween.
  static constexpr float kMinDuration = 1e-6f;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween();

  // Settings. They take effect for a tween that has not started yet unless said otherwise.
  Tween& SetDelay(float seconds);
  // loops 0 counts as 1, anything below -1 as -1 (without end).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Unset takes the package's default ease. INTERNAL_Custom without a curve eases linearly.
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
  Tween& SetEase(AnimationCurve curve);
  Tween& SetAutoKill(bool autoKill = true);
  Tween& SetId(std::string id);
  // The object the tween animates: operations "on all tweens of a target" find it by this, and
  // the tween dies with it. Null clears.
  Tween& SetTarget(const engine::Object* target);
  // true: unscaled time (runs on while game time is paused or slowed).
  Tween& SetUpdate(bool independentUpdate);
  // The duration given is a speed in units per second; the duration comes from the distance.
  Tween& SetSpeedBased(bool speedBased = true);
  // Relative: the end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Scales this tween's time (not negative).
  Tween& SetTimeScale(float scale);
  // From: run from the end value to the current value; the target takes the end value at once.
  // With relative, the start is the current value plus the end value. Tweeners and paths only.
  Tween& From(bool relative = false);

  Tween& OnStart(Callback callback);
  Tween& OnPlay(Callback callback);
  Tween& OnPause(Callback callback);
  Tween& OnUpdate(Callback callback);
  Tween& OnStepComplete(Callback callback);
  Tween& OnComplete(Callback callback);
  Tween& OnKill(Callback callback);
  Tween& OnRewind(Callback callback);

  // Controls.
  void Play();
  void Pause();
  void TogglePause();
  // To the start and playing forward; includeDelay: the delay runs again.
  void Restart(bool includeDelay = true);
  // To the start, paused; includeDelay: the delay runs again.
  void Rewind(bool includeDelay = true);
  // To the end at once: complete callback, then killed when auto-kill is on. A tween without end
  // goes to the end of its current loop.
  void Complete();
  // Stops the tween for good (kill callback). complete: Complete first.
  void Kill(bool complete = false);
  void PlayForward();
  // Plays towards the start; on reaching it the tween pauses and raises rewind.
  void PlayBackwards();
  // Jumps to a time (loops included, delay excluded) without callbacks.
  void Goto(float position, bool andPlay = false);

  // State.
  bool IsActive() const noexcept { return active_; }
  bool IsPlaying() const noexcept { return active_ && playing_; }
  bool IsComplete() const noexcept { return complete_; }
  bool IsBackwards() const noexcept { return backwards_; }
  bool HasStarted() const noexcept { return started_; }
  bool IsInSequence() const noexcept { return parent_ != nullptr; }
  float GetDelay() const noexcept { return delay_; }
  float GetDuration() const noexcept { return duration_; }
  // Loops included; infinity without end.
  float GetFullDuration() const noexcept;
  // Time into the loops (delay excluded).
  float GetElapsed() const noexcept { return full_; }
  int GetLoops() const noexcept { return loops_; }
  LoopType GetLoopType() const noexcept { return loopType_; }
  int GetCompletedLoops() const noexcept { return completedLoops_; }
  Ease GetEase() const noexcept { return ease_.ease; }
  const std::string& GetId() const noexcept { return id_; }
  // Null once the target is destroyed.
  engine::Object* GetTarget() const noexcept { return target_.Get(); }
  // Identity of the target even after its death (for look-ups by target).
  const engine::Object* GetTargetKey() const noexcept { return targetKey_; }
  bool IsIndependentUpdate() const noexcept { return independentUpdate_; }
  bool IsSpeedBased() const noexcept { return speedBased_; }
  bool IsRelative() const noexcept { return relative_; }
  bool IsAutoKill() const noexcept { return autoKill_; }

 protected:
  Tween();

  // Takes the start values (once, at the first start). False: the tween cannot run (killed).
  virtual bool Startup() = 0;
  // Shows the tween at `loopPosition` in [0, duration] of loop `loopIndex`. `callbacks` is false
  // for silent jumps (rewind, restart, goto).
  virtual void ApplyAt(float loopPosition, int loopIndex, bool callbacks) = 0;
  // For speed-based tweens: the distance covered by one loop.
  virtual float Distance() const { return 0; }
  virtual void DoFrom(bool /*relative*/) {}
  virtual void OnKilled() {}

  // Eased progress for a loop position: Yoyo's odd loops run the ease backwards.
  float EasedAt(float loopPosition, int loopIndex) const;
  // Loops already added by Incremental loops.
  int IncrementalLoops(int loopIndex) const noexcept {
    return loopType_ == LoopType::Incremental ? loopIndex : 0;
  }
  // Every duration passes here: one that is not a finite number of at least kMinDuration seconds
  // (NaN, an infinity, a negative value, 1e-30) counts as 0, so no later step divides by it, turns
  // it into a count or fires a step callback per loop for billions of loops.
  void SetDurationInternal(float seconds) noexcept {
    duration_ = std::isfinite(seconds) && seconds >= kMinDuration ? seconds : 0;
  }
  // Runs a callback in the engine's guard (context: the target).
  void Fire(const Callback& callback) const;
  // Runs a getter or setter in the guard; false after an exception (already logged).
  template <class F>
  bool Safely(F&& call) const;
  const engine::Object* GuardContext() const noexcept { return target_.Get(); }
  // Kills without callbacks (dead target, failing accessor).
  void KillSilently();

 private:
  friend class Sequence;
  friend class TweenManager;

  // One frame of the package's update.
  void Advance(float deltaTime);
  // Startup plus the start callback; false when the tween was killed.
  bool EnsureStarted(bool callbacks);
  // Moves to a position of the loops (clamped), showing it and raising update, step complete,
  // complete and rewind when `callbacks`.
  void GotoFull(float position, bool callbacks);
  // A sequence drives its children with this: local time from the child's start, its delay
  // included.
  void GotoFromParent(float local, bool callbacks);
  float SpanInParent() const noexcept;

  float delay_ = 0;
  float delayElapsed_ = 0;
  float duration_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  EaseParams ease_{};
  std::optional<AnimationCurve> curve_;
  float timeScale_ = 1;
  std::string id_;
  engine::Ref<engine::Object> target_;
  const engine::Object* targetKey_ = nullptr;
  bool independentUpdate_ = false;
  bool speedBased_ = false;
  bool relative_ = false;
  bool autoKill_ = true;

  bool active_ = true;
  bool playing_ = true;
  bool pendingPlay_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool backwards_ = false;
  float full_ = 0;
  int completedLoops_ = 0;
  Sequence* parent_ = nullptr;

  Callback onStart_, onPlay_, onPause_, onUpdate_, onStepComplete_, onComplete_, onKill_, onRewind_;
};

template <class F>
bool Tween::Safely(F&& call) const {
  return engine::Guarded(GuardContext(), std::forward<F>(call));
}

}  // namespace tween
