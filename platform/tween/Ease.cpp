/*
 * Maps linear progress to eased progress through one switch, after clamping the input. Bounce,
 * elastic, power and flash shapes come from the helpers above it, while the remaining formulas
 * stand in their cases. In-out forms join two half-size curves at 0.5, so a change to one half
 * must keep that meeting point. The name table at the end is indexed by the same ease numbers.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween/AnimationCurve.h"

namespace tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  constexpr float k = 7.5625f;
  if (t < 1 / 2.75f) return k * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}

// The out curve mirrored in both time and value.
float InBounce(float t) {
  return 1 - OutBounce(1 - t);
}

// Elastic: amplitude below 1 is raised to 1 (the wave must reach the end value).
struct ElasticShape {
  float amplitude, period, shift;
  ElasticShape(float a, float p, float defaultPeriod) {
    period = p > 0 ? p : defaultPeriod;
    // An amplitude between 0 and 1 would put asin's argument above 1 and yield NaN.
    if (a < 1) {
      amplitude = 1;
      shift = period / 4;
    } else {
      amplitude = a;
      // The shift makes Wave(0) equal -1 / amplitude, so amplitude times wave is -1 there and the
      // elastic cases meet their start, end or midpoint. For amplitude 1 this equals period / 4.
      shift = period / (2 * kPi) * std::asin(1 / a);
    }
  }
  float Wave(float x) const { return std::sin((x - shift) * (2 * kPi) / period); }
};

float InOutPower(float t, float power) {
  if (t < 0.5f) return std::pow(2.0f, power - 1) * std::pow(t, power);
  return 1 - std::pow(-2 * t + 2, power) / 2;
}

// The flash eases: the value goes back and forth between start and end `count` times, each leg
// shaped by `shape`; an even count ends at the start value.
template <class Shape>
float FlashLegs(float t, float overshoot, Shape shape) {
  // The default overshoot of 1.70158 rounds to 2 legs, so a flash ease left at its defaults
  // finishes back at the start value.
  const int count = std::max(1, static_cast<int>(std::lround(std::isfinite(overshoot) ? overshoot : 1)));
  const float scaled = t * static_cast<float>(count);
  // At t = 1 the floor equals `count`; the cap keeps the last leg with u = 1 instead of opening
  // another. With 2 legs, t = 0.75 is leg 1 at u = 0.5, and t = 1 returns 1 - 1 = 0.
  int leg = std::min(count - 1, static_cast<int>(std::floor(scaled)));
  const float u = scaled - static_cast<float>(leg);
  const float ramp = shape(u);
  return leg % 2 == 0 ? ramp : 1 - ramp;
}

}  // namespace

float EvaluateEase(const EaseParams& params, float t, const AnimationCurve* curve) {
  // The negated test matters: NaN fails every comparison, so `t <= 0` would let it through. The
  // square roots of the circular eases also rely on this range.
  if (!(t > 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  const float s = params.overshootOrAmplitude;
  switch (params.ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return std::pow(t, 4.0f);
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // The power alone would give 2^-10, about 0.001, at t = 0, so the exact end is returned
      // separately; the other exponential eases do the same.
      return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InElastic: {
      // The decay factor never reaches 0, so the ends are returned exactly here and in the other
      // elastic cases.
      if (t == 0 || t == 1) return t;
      ElasticShape e(s, params.period, 0.3f);
      const float x = t - 1;
      return -(e.amplitude * std::pow(2.0f, 10 * x) * e.Wave(x));
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      ElasticShape e(s, params.period, 0.3f);
      return e.amplitude * std::pow(2.0f, -10 * t) * e.Wave(t) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      ElasticShape e(s, params.period, 0.45f);
      const float x = 2 * t - 1;
      if (x < 0) return -0.5f * e.amplitude * std::pow(2.0f, 10 * x) * e.Wave(x);
      return 0.5f * e.amplitude * std::pow(2.0f, -10 * x) * e.Wave(x) + 1;
    }
    case Ease::InBack:
      // Negative while t is below s / (s + 1). With the default overshoot that is about 0.63, and
      // the lowest value is about -0.1, near t = 0.42.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float x = t - 1;
      return x * x * ((s + 1) * x + s) + 1;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would shrink the overshoot; the larger factor
      // brings the default dip back to about 0.1.
      const float k = s * 1.525f;
      float x = 2 * t;
      if (x < 1) return 0.5f * x * x * ((k + 1) * x - k);
      x -= 2;
      return 0.5f * (x * x * ((k + 1) * x + k) + 2);
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? InBounce(2 * t) / 2 : OutBounce(2 * t - 1) / 2 + 0.5f;
    case Ease::Flash:
      return FlashLegs(t, s, [](float u) { return u; });
    case Ease::InFlash:
      return FlashLegs(t, s, [](float u) { return u * u; });
    case Ease::OutFlash:
      return FlashLegs(t, s, [](float u) { return 1 - (1 - u) * (1 - u); });
    case Ease::InOutFlash:
      return FlashLegs(t, s, [](float u) { return InOutPower(u, 2); });
    case Ease::INTERNAL_Zero:
      // Gives the end value even at t = 0.
      return 1;
    case Ease::INTERNAL_Custom: {
      if (curve == nullptr || curve->Empty()) return t;
      const float first = curve->Keys().front().time;
      const float last = curve->Keys().back().time;
      // Progress is stretched over the key times: with keys from 2 to 6, t = 0.25 reads the curve
      // at 3. The curve's values are returned unscaled, so its ends need not be 0 and 1.
      return curve->Evaluate(first + (last - first) * t);
    }
  }
  // Reached by a number cast to Ease that matches no enumerator; it eases linearly.
  return t;
}

bool IsEaseNumber(int number) {
  return number >= 0 && number < kEaseCount;
}

const char* EaseName(Ease ease) {
  // The order must follow the enum's numbers. A name missing from the list would still compile,
  // shifting later names and leaving a null pointer at the end.
  static const char* const kNames[kEaseCount] = {
      "Unset",         "Linear",         "InSine",  "OutSine",  "InOutSine",  "InQuad",
      "OutQuad",       "InOutQuad",      "InCubic", "OutCubic", "InOutCubic", "InQuart",
      "OutQuart",      "InOutQuart",     "InQuint", "OutQuint", "InOutQuint", "InExpo",
      "OutExpo",       "InOutExpo",      "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
      "OutElastic",    "InOutElastic",   "InBack",  "OutBack",  "InOutBack",  "InBounce",
      "OutBounce",     "InOutBounce",    "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
      "INTERNAL_Zero", "INTERNAL_Custom"};
  const int n = static_cast<int>(ease);
  return IsEaseNumber(n) ? kNames[n] : "";
}

}  // namespace tween
