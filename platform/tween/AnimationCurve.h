#pragma once

#include <vector>

namespace tween {

struct Keyframe {
  static constexpr float kDefaultWeight = 1.0f / 3.0f;

  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key; an infinite tangent holds the value (a step)
  // With `weighted`, the reach of the key's tangents as a part of the neighbouring segment's
  // length (0 .. 1; kept within it); without, both reach a third, which is the Hermite segment.
  float inWeight = kDefaultWeight;
  float outWeight = kDefaultWeight;
  bool weighted = false;
};

// A curve of keys joined by cubic segments: the custom ease of tweens and of the templates that
// carry one. A segment between two unweighted keys is a cubic Hermite segment; when either key is
// weighted it is a cubic Bezier curve in (time, value) whose inner control points lie along the
// tangents at the keys' weights (an unweighted end counts a third). Keys are kept sorted by time;
// outside the key range the curve holds the first or last value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Smooth start and end from (t0, v0) to (t1, v1) (flat tangents).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  void AddKey(Keyframe key);
  const std::vector<Keyframe>& Keys() const noexcept { return keys_; }
  bool Empty() const noexcept { return keys_.empty(); }
  // 0 without keys; non-finite times give the first key's value.
  float Evaluate(float time) const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

inline bool operator==(const Keyframe& a, const Keyframe& b) {
  return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent &&
         a.inWeight == b.inWeight && a.outWeight == b.outWeight && a.weighted == b.weighted;
}

}  // namespace tween
