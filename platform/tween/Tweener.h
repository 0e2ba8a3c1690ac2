#pragma once

#include <functional>
#include <utility>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenValues.h"

namespace tween {

// A value of type T (float, Vector2, Vector3, Color) moved from its start to an end value
// through a getter and a setter. The start is read when the tween first starts (after its
// delay), or at once by From.
template <class T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  Tweener(Getter getter, Setter setter, T endValue, float duration)
      : getter_(std::move(getter)), setter_(std::move(setter)), endArgument_(endValue) {
    SetDurationInternal(duration);
  }

  // Rounds every written value to whole units.
  Tweener& SetSnapping(bool snapping = true) {
    snapping_ = snapping;
    return *this;
  }
  // Angles in degrees: turn the shortest way (each component within half a turn).
  Tweener& SetShortestAngles(bool shortest = true) {
    shortestAngles_ = shortest;
    return *this;
  }
  const T& GetStartValue() const noexcept { return start_; }
  const T& GetEndValue() const noexcept { return end_; }

 protected:
  bool Startup() override {
    if (!getter_ || !setter_) return false;
    if (!fromApplied_) {
      start_ = getter_();
      end_ = IsRelative() ? start_ + endArgument_ : endArgument_;
    }
    change_ = end_ - start_;
    if (shortestAngles_) change_ = ValueTraits<T>::ShortestAngles(change_);
    return true;
  }

  void ApplyAt(float loopPosition, int loopIndex, bool /*callbacks*/) override {
    const float eased = EasedAt(loopPosition, loopIndex) + static_cast<float>(IncrementalLoops(loopIndex));
    T value = start_ + change_ * eased;
    if (snapping_) value = ValueTraits<T>::Round(value);
    setter_(value);
  }

  float Distance() const override { return Length(change_); }

  void DoFrom(bool relative) override {
    if (!getter_ || !setter_) return;
    Safely([&] {
      const T current = getter_();
      start_ = relative ? current + endArgument_ : endArgument_;
      end_ = current;
      fromApplied_ = true;
      setter_(snapping_ ? ValueTraits<T>::Round(start_) : start_);
    });
  }

 private:
  Getter getter_;
  Setter setter_;
  T endArgument_{};
  T start_{};
  T end_{};
  T change_{};
  bool snapping_ = false;
  bool shortestAngles_ = false;
  bool fromApplied_ = false;
};

}  // namespace tween
