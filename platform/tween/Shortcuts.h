/*
 * Makes each kind of tween in the same steps: build it from the caller's getter and setter,
 * register it with the manager, and return the shared pointer so the caller can go on setting it
 * up. A sequence starts out empty and is filled through that pointer, which DelayedCall does
 * itself.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/tween/PathTweener.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/ShakeTweener.h"
#include "platform/tween/TextTweener.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

// Making tweens. Every shortcut registers the new tween with the current player's package; it
// plays by itself from the next update unless the defaults say otherwise.
namespace tween {

// type_identity_t keeps endValue out of template deduction, so To<float> accepts an int end value
// and converts it.
template <class T>
std::shared_ptr<Tweener<T>> To(std::function<T()> getter, std::function<void(const T&)> setter,
                               std::type_identity_t<T> endValue, float duration) {
  auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
  TweenManager::Get().Register(tween);
  return tween;
}

// A tween of a plain variable (the caller keeps it alive, or gives the tween a target).
template <class T>
std::shared_ptr<Tweener<T>> ToValue(T& value, std::type_identity_t<T> endValue, float duration) {
  // T is named because it cannot be deduced from a lambda through std::function. Both lambdas hold
  // a reference, so each read and write goes to the caller's variable itself.
  return To<T>([&value] { return value; }, [&value](const T& v) { value = v; }, endValue, duration);
}

inline std::shared_ptr<TextTweener> ToText(std::function<std::string()> getter,
                                           std::function<void(const std::string&)> setter,
                                           std::string endValue, float duration) {
  auto tween =
      std::make_shared<TextTweener>(std::move(getter), std::move(setter), std::move(endValue), duration);
  TweenManager::Get().Register(tween);
  return tween;
}

// The waypoints are taken by value, so changing the caller's vector afterwards does not alter the
// path.
inline std::shared_ptr<PathTweener> ToPath(std::function<Vector3()> getter,
                                           std::function<void(const Vector3&)> setter,
                                           std::vector<Vector3> waypoints, float duration,
                                           PathType type = PathType::Linear, int resolution = 10) {
  auto tween = std::make_shared<PathTweener>(std::move(getter), std::move(setter), std::move(waypoints),
                                             duration, type, resolution);
  TweenManager::Get().Register(tween);
  return tween;
}

// The tweener clamps vibrato to 1 to 1000 and elasticity to 0 to 1; at elasticity 0 the value
// swings to the punch side only.
inline std::shared_ptr<ShakeTweener> Punch(std::function<Vector3()> getter,
                                           std::function<void(const Vector3&)> setter, Vector3 punch,
                                           float duration, int vibrato = 10, float elasticity = 1) {
  auto tween = std::make_shared<ShakeTweener>(ShakeTweener::Mode::Punch, std::move(getter), std::move(setter),
                                              punch, duration, vibrato, elasticity);
  TweenManager::Get().Register(tween);
  return tween;
}

inline std::shared_ptr<ShakeTweener> Shake(std::function<Vector3()> getter,
                                           std::function<void(const Vector3&)> setter, Vector3 strength,
                                           float duration, int vibrato = 10) {
  // The last argument, elasticity, has no effect in shake mode.
  auto tween = std::make_shared<ShakeTweener>(ShakeTweener::Mode::Shake, std::move(getter), std::move(setter),
                                              strength, duration, vibrato, 1);
  TweenManager::Get().Register(tween);
  return tween;
}

// Fill the sequence before it first plays: once started, it turns away tweens, intervals and
// callbacks.
inline std::shared_ptr<Sequence> MakeSequence() {
  auto sequence = std::make_shared<Sequence>();
  TweenManager::Get().Register(sequence);
  return sequence;
}

// Calls `callback` after `delay` seconds (at a package update).
inline std::shared_ptr<Sequence> DelayedCall(float delay, Callback callback) {
  // With delay 2 the interval makes the duration 2 and the callback lands there. A delay that is
  // zero, negative or not finite adds no interval, so the callback sits at time 0 and runs at the
  // first update.
  auto sequence = MakeSequence();
  sequence->AppendInterval(delay).AppendCallback(std::move(callback));
  return sequence;
}

}  // namespace tween
