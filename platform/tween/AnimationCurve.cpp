/*
 * Evaluates a keyed curve by finding the two keys around a time and blending between them.
 * Unweighted segments use the Hermite formula directly; a weighted one needs a numeric search
 * first, because time is then itself a cubic of the curve parameter. The constructor and AddKey
 * both keep the keys in time order, which the binary search in Evaluate relies on.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace tween {

namespace {

// The clamp keeps the control points inside the segment, without which time could run backwards
// along the curve and the bisection could settle on a wrong root.
float Weight(float weight) {
  return std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : Keyframe::kDefaultWeight;
}

// The Bezier segment from a to b at `time`: the curve parameter is found on the time polynomial
// (monotone, as both inner control points lie within the segment's time span), then the value
// polynomial is read there.
float WeightedSegment(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  const float wa = a.weighted ? Weight(a.outWeight) : Keyframe::kDefaultWeight;
  const float wb = b.weighted ? Weight(b.inWeight) : Keyframe::kDefaultWeight;
  const float x1 = wa;
  const float x2 = 1 - wb;
  const float y0 = a.value;
  // Each control point sits on its key's tangent: with weight 1/3, span 2 and slope 3 it lies 2
  // above the key's value.
  const float y1 = a.value + wa * span * a.outTangent;
  const float y2 = b.value - wb * span * b.inTangent;
  const float y3 = b.value;
  const float target = (time - a.time) / span;
  auto bezier = [](float p1, float p2, float s) {
    const float r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
  };
  float low = 0;
  float high = 1;
  float s = target;
  // Each pass halves the bracket around the parameter whose time equals `target`; no derivative is
  // needed, so flat stretches do no harm.
  for (int i = 0; i < 48; ++i) {
    s = (low + high) / 2;
    if (bezier(x1, x2, s) < target) {
      low = s;
    } else {
      high = s;
    }
  }
  const float r = 1 - s;
  return r * r * r * y0 + 3 * r * r * s * y1 + 3 * r * s * s * y2 + s * s * s * y3;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable so that keys sharing a time keep their given order; just after that time
  // the last of them leads the segment.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  // A key at an existing time goes after the ones already there and replaces none.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!std::isfinite(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two range checks above guarantee a key on either side, so neither `*next` nor `next - 1`
  // leaves the vector.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Steps are caught before the blend, where an infinite tangent would give infinity or NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  if (a.weighted || b.weighted) return WeightedSegment(a, b, time);
  const float u = (time - a.time) / span;
  const float u2 = u * u;
  const float u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  // Tangents are slopes per unit of time, so they are scaled by the span to match u, which runs
  // from 0 to 1.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace tween
