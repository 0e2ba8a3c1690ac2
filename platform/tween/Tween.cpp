/*
 * Turns frame time into calls of ApplyAt for one tween. Advance scales the time, uses up the
 * delay, starts the tween through EnsureStarted and hands the new position to GotoFull, which
 * splits it into a loop and a place in that loop. A Sequence drives its children through
 * GotoFromParent instead. The position lives in full_, delay excluded. Callbacks and failing
 * accessors can kill the tween midway, so code that goes on after them has to test active_ again.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace tween {

Tween::Tween() {
  const TweenDefaults& defaults = TweenManager::Defaults();
  ease_.ease = defaults.ease;
  autoKill_ = defaults.autoKill;
  playing_ = defaults.autoPlay;
  // Advance raises onPlay_ only while this is set, so an auto-played tween reports its first play
  // and one made paused does not until Play.
  pendingPlay_ = defaults.autoPlay;
  loopType_ = defaults.loopType;
}

Tween::~Tween() = default;

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops == 0 ? 1 : (loops < -1 ? -1 : loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  const int number = static_cast<int>(ease);
  if (ease == Ease::Unset || !IsEaseNumber(number)) ease = TweenManager::Defaults().ease;
  ease_ = EaseParams{ease, kDefaultOvershoot, 0};
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  SetEase(ease);
  ease_.overshootOrAmplitude = overshootOrAmplitude;
  ease_.period = period;
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  ease_ = EaseParams{Ease::INTERNAL_Custom, kDefaultOvershoot, 0};
  curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(const engine::Object* target) {
  target_ = const_cast<engine::Object*>(target);
  targetKey_ = target;
  return *this;
}

Tween& Tween::SetUpdate(bool independentUpdate) {
  independentUpdate_ = independentUpdate;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  speedBased_ = speedBased;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
  return *this;
}

Tween& Tween::From(bool relative) {
  if (active_ && !started_) DoFrom(relative);
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  onStart_ = std::move(callback);
  return *this;
}
Tween& Tween::OnPlay(Callback callback) {
  onPlay_ = std::move(callback);
  return *this;
}
Tween& Tween::OnPause(Callback callback) {
  onPause_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return *this;
}
Tween& Tween::OnRewind(Callback callback) {
  onRewind_ = std::move(callback);
  return *this;
}

float Tween::GetFullDuration() const noexcept {
  if (loops_ < 0) return duration_ > 0 ? std::numeric_limits<float>::infinity() : 0;
  return duration_ * static_cast<float>(loops_);
}

void Tween::Fire(const Callback& callback) const {
  if (!callback) return;
  Callback copy = callback;  // the callback may replace itself
  engine::Guarded(GuardContext(), copy);
}

void Tween::KillSilently() {
  if (!active_) return;
  // Cleared before OnKilled, so a kill asked for from inside it returns at once. Unlike in Kill,
  // parent_ is not tested: a child of a sequence with a failing accessor has to stop too.
  active_ = false;
  playing_ = false;
  OnKilled();
  TweenManager::NoteKilled();
}

void Tween::Play() {
  if (!active_ || parent_ != nullptr || playing_) return;
  // A tween at its end has nowhere to go forwards, and one played back to 0 nowhere to go
  // backwards. onPlay_ is not raised here but by the next Advance, through pendingPlay_.
  if (complete_ && !backwards_) return;
  if (backwards_ && started_ && full_ <= 0) return;
  playing_ = true;
  pendingPlay_ = true;
}

void Tween::Pause() {
  if (!active_ || parent_ != nullptr || !playing_) return;
  playing_ = false;
  pendingPlay_ = false;
  Fire(onPause_);
}

void Tween::TogglePause() {
  if (playing_)
    Pause();
  else
    Play();
}

void Tween::Restart(bool includeDelay) {
  if (!active_ || parent_ != nullptr) return;
  // started_ stays set, so the start values are kept and onStart_ does not fire a second time.
  if (started_) GotoFull(0, false);
  if (!active_) return;
  complete_ = false;
  backwards_ = false;
  delayElapsed_ = includeDelay ? 0 : delay_;
  playing_ = true;
  pendingPlay_ = true;
}

void Tween::Rewind(bool includeDelay) {
  if (!active_ || parent_ != nullptr) return;
  const bool wasPlaying = playing_;
  playing_ = false;
  pendingPlay_ = false;
  complete_ = false;
  backwards_ = false;
  delayElapsed_ = includeDelay ? 0 : delay_;
  if (!started_) return;
  GotoFull(0, false);
  if (!active_) return;
  if (wasPlaying) Fire(onPause_);
  Fire(onRewind_);
}

void Tween::Complete() {
  if (!active_ || parent_ != nullptr || complete_) return;
  if (!EnsureStarted(true)) return;
  float end = GetFullDuration();
  if (!std::isfinite(end)) end = duration_ * static_cast<float>(completedLoops_ + 1);
  if (loops_ < 0) {
    // No end: show the end of the current loop.
    const int loop = completedLoops_;
    // GotoFull cannot show this: with duration 2 and 3 loops done, end is 8, which it would read
    // as loop 4 at 0 rather than loop 3 at 2.
    full_ = end;
    if (!Safely([&] { ApplyAt(duration_, loop, true); })) return KillSilently();
  } else {
    GotoFull(end, false);
    if (!active_) return;
  }
  complete_ = true;
  playing_ = false;
  pendingPlay_ = false;
  Fire(onComplete_);
  if (autoKill_ && active_) Kill();
}

void Tween::Kill(bool complete) {
  if (!active_ || parent_ != nullptr) return;
  if (complete) Complete();
  // With auto-kill on, Complete has already killed the tween and raised onKill_; going on would
  // raise it twice.
  if (!active_) return;
  active_ = false;
  playing_ = false;
  OnKilled();
  TweenManager::NoteKilled();
  Fire(onKill_);
}

void Tween::PlayForward() {
  if (!active_ || parent_ != nullptr) return;
  if (!backwards_) return Play();
  backwards_ = false;
  if (complete_) return;
  if (!playing_) {
    playing_ = true;
    pendingPlay_ = true;
  }
}

void Tween::PlayBackwards() {
  if (!active_ || parent_ != nullptr) return;
  backwards_ = true;
  complete_ = false;
  if (!started_ || full_ <= 0) return;  // already at the start
  if (!playing_) {
    playing_ = true;
    pendingPlay_ = true;
  }
}

void Tween::Goto(float position, bool andPlay) {
  if (!active_ || parent_ != nullptr || !std::isfinite(position)) return;
  if (!EnsureStarted(true)) return;
  delayElapsed_ = delay_;
  GotoFull(position, false);
  if (!active_) return;
  complete_ = full_ >= GetFullDuration();
  playing_ = andPlay && !complete_;
  pendingPlay_ = playing_;
}

bool Tween::EnsureStarted(bool callbacks) {
  if (started_) return active_;
  // Set before Startup runs, so a getter or callback that comes back here cannot start the tween
  // twice.
  started_ = true;
  bool ok = false;
  if (!Safely([&] { ok = Startup(); }) || !ok) {
    KillSilently();
    return false;
  }
  if (speedBased_ && parent_ == nullptr) {
    // Until now duration_ held a speed: 12 units at speed 4 become 3 seconds. This happens once,
    // and before onStart_, which therefore sees the real duration.
    const float speed = duration_;
    const float distance = Distance();
    SetDurationInternal(speed > 0 && std::isfinite(distance) ? distance / speed : 0);
  }
  if (callbacks) Fire(onStart_);
  return active_;
}

void Tween::Advance(float deltaTime) {
  if (!active_ || !playing_) return;
  float dt = deltaTime * timeScale_;
  // The negated test turns NaN into 0 as well as negative steps.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  if (!backwards_ && delayElapsed_ < delay_) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay_) return;
    // Time beyond the delay goes into the first loop: delay 1, 0.9 elapsed and a step of 0.3 leave
    // 0.2.
    dt = delayElapsed_ - delay_;
    delayElapsed_ = delay_;
  }
  if (!EnsureStarted(true)) return;
  if (pendingPlay_) {
    pendingPlay_ = false;
    Fire(onPlay_);
    if (!active_ || !playing_) return;
  }
  if (duration_ <= 0 && loops_ < 0) {
    // Zero-length loops without end: one loop per update, never a hang.
    const int loop = completedLoops_;
    if (!Safely([&] { ApplyAt(0, loop, true); })) return KillSilently();
    ++completedLoops_;
    Fire(onUpdate_);
    if (active_) Fire(onStepComplete_);
    return;
  }
  GotoFull(full_ + (backwards_ ? -dt : dt), true);
}

void Tween::GotoFull(float position, bool callbacks) {
  if (!EnsureStarted(callbacks)) return;
  const float total = GetFullDuration();
  if (!(position > 0)) position = 0;
  if (position > total) position = total;
  const float before = full_;
  const int loopsBefore = completedLoops_;
  int loopIndex;
  float loopPosition;
  // The end belongs to the last loop: with duration 2 and 3 loops, position 6 is loop 2 at 2, not
  // loop 3 at 0, while position 5 is loop 2 at 1. The other branch needs position < total, so
  // duration_ is above 0 when it divides.
  if (position >= total) {
    loopIndex = loops_ > 0 ? loops_ - 1 : 0;
    loopPosition = duration_;
    completedLoops_ = loops_ > 0 ? loops_ : 0;
  } else {
    // A tiny duration in endless loops makes a loop count past the int range: held at its top.
    const float loops = std::floor(position / duration_);
    loopIndex = loops < 2147483520.0f ? static_cast<int>(loops) : 2147483520;
    loopPosition = position - static_cast<float>(loopIndex) * duration_;
    // Rounding, or a loop index held at its top, can push the result outside the [0, duration]
    // that ApplyAt is promised.
    if (loopPosition < 0) loopPosition = 0;
    if (loopPosition > duration_) loopPosition = duration_;
    completedLoops_ = loopIndex;
  }
  full_ = position;
  if (!Safely([&] { ApplyAt(loopPosition, loopIndex, callbacks); })) return KillSilently();
  if (!callbacks || !active_) return;
  Fire(onUpdate_);
  // A long step reports every loop it crossed: going from 1 completed loop to 3 fires twice. Going
  // backwards the count falls, so nothing fires.
  for (int loop = loopsBefore; loop < completedLoops_ && active_; ++loop) Fire(onStepComplete_);
  if (!active_) return;
  if (full_ >= total && !complete_ && !backwards_) {
    complete_ = true;
    playing_ = false;
    pendingPlay_ = false;
    Fire(onComplete_);
    if (autoKill_ && active_ && parent_ == nullptr) Kill();
  } else if (backwards_ && full_ <= 0 && before > 0 && parent_ == nullptr) {
    playing_ = false;
    pendingPlay_ = false;
    Fire(onRewind_);
  }
}

float Tween::SpanInParent() const noexcept {
  // A sequence needs a finite length, so endless loops count as one: with delay 0.5 and duration
  // 2, 3 loops give 6.5 and endless ones 2.5.
  const float loops = static_cast<float>(loops_ < 0 ? 1 : loops_);
  return delay_ + duration_ * loops;
}

void Tween::GotoFromParent(float local, bool callbacks) {
  if (!active_) return;
  const float afterDelay = local - delay_;
  // A child whose delay is not over stays unstarted, so it takes its start values when the
  // sequence first gets to it.
  if (afterDelay < 0 && !started_) return;
  float position = afterDelay < 0 ? 0 : afterDelay;
  const float span = duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
  if (position > span) position = span;
  if (started_ && position == full_ && (position > 0 || !callbacks)) return;
  // Inside a sequence a child plays like a finite tween and is never killed by its completion.
  const int loops = loops_;
  // GotoFull reads loops_ and backwards_, so both are set for this one call; afterwards loops_ is
  // put back and backwards_ cleared. The direction comes from the movement, which keeps a child
  // going back from reporting completion.
  if (loops_ < 0) loops_ = 1;
  backwards_ = position < full_;
  if (position < span) complete_ = false;
  GotoFull(position, callbacks);
  backwards_ = false;
  loops_ = loops;
}

float Tween::EasedAt(float loopPosition, int loopIndex) const {
  float t = duration_ > 0 ? loopPosition / duration_ : 1;
  // The flip comes before the easing: in loop 1, a quarter of the way gives t 0.75, so the way
  // back mirrors the way out.
  if (loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
  return EvaluateEase(ease_, t, curve_ ? &*curve_ : nullptr);
}

}  // namespace tween
