// Every ease, run through a real tween of 0 -> 100 over one second, against closed forms written
// here from the textbook definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"

namespace {

using tween::Ease;
constexpr double kPi = std::numbers::pi;
constexpr double kS = 1.70158;  // default overshoot

double BounceOut(double t) {
  // Four parabolas meeting the line y = 1 at 1/2.75, 2/2.75, 2.5/2.75 and 1.
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
  if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
  return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

// Elastic with amplitude a >= 1 and period p: the wave's phase puts the curve through the end.
double ElasticOut(double t, double a, double p) {
  if (t == 0 || t == 1) return t;
  const double phase = p / (2 * kPi) * std::asin(1 / a);
  return a * std::exp2(-10 * t) * std::sin((t - phase) * 2 * kPi / p) + 1;
}
double ElasticIn(double t, double a, double p) {
  if (t == 0 || t == 1) return t;
  const double phase = p / (2 * kPi) * std::asin(1 / a);
  return -a * std::exp2(10 * (t - 1)) * std::sin((t - 1 - phase) * 2 * kPi / p);
}

// Flash with the default overshoot: round(1.70158) = 2 legs, out to the end and back again.
double FlashLeg(double t, const std::function<double(double)>& shape) {
  return t < 0.5 ? shape(2 * t) : 1 - shape(2 * t - 1);
}

double Reference(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return 0.5 * (1 - std::cos(kPi * t));
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 + (t - 1) * (t - 1) * (t - 1);
    case Ease::InOutCubic:
      return t < 0.5 ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1 - (t - 1) * (t - 1) * (t - 1) * (t - 1);
    case Ease::InOutQuart:
      return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4);
    case Ease::InQuint:
      return std::pow(t, 5);
    case Ease::OutQuint:
      return 1 + std::pow(t - 1, 5);
    case Ease::InOutQuint:
      return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5);
    case Ease::InExpo:
      return t == 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? 0.5 * std::exp2(20 * t - 10) : 1 - 0.5 * std::exp2(10 - 20 * t);
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(t * (2 - t));
    case Ease::InOutCirc:
      return t < 0.5 ? 0.5 * (1 - std::sqrt(1 - 4 * t * t))
                     : 0.5 * (1 + std::sqrt(1 - 4 * (1 - t) * (1 - t)));
    case Ease::InElastic:
      return ElasticIn(t, kS, 0.3);
    case Ease::OutElastic:
      return ElasticOut(t, kS, 0.3);
    case Ease::InOutElastic:
      // Two halves of the in and out shapes, each over half the time, with the longer period.
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? 0.5 * ElasticIn(2 * t, kS, 0.45) : 0.5 + 0.5 * (ElasticOut(2 * t - 1, kS, 0.45));
    case Ease::InBack:
      return t * t * ((kS + 1) * t - kS);
    case Ease::OutBack:
      return 1 + (t - 1) * (t - 1) * ((kS + 1) * (t - 1) + kS);
    case Ease::InOutBack: {
      const double s = kS * 1.525;
      return t < 0.5 ? 2 * t * t * (2 * (s + 1) * t - s)
                     : 0.5 * ((2 * t - 2) * (2 * t - 2) * ((s + 1) * (2 * t - 2) + s) + 2);
    }
    case Ease::InBounce:
      return 1 - BounceOut(1 - t);
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::InOutBounce:
      return t < 0.5 ? 0.5 * (1 - BounceOut(1 - 2 * t)) : 0.5 + 0.5 * BounceOut(2 * t - 1);
    case Ease::Flash:
      return FlashLeg(t, [](double u) { return u; });
    case Ease::InFlash:
      return FlashLeg(t, [](double u) { return u * u; });
    case Ease::OutFlash:
      return FlashLeg(t, [](double u) { return u * (2 - u); });
    case Ease::InOutFlash:
      return FlashLeg(t, [](double u) { return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u); });
    case Ease::INTERNAL_Zero:
      return 1;
    default:
      return std::nan("");
  }
}

TEST(EaseTest, EveryEaseAtChosenTimesMatchesItsClosedForm) {
  engine::Player player;
  std::vector<float> values(tween::kEaseCount, 0.0f);
  for (int n = 1; n <= 36; ++n) {
    tween::ToValue(values[static_cast<std::size_t>(n)], 100.0f, 1.0f)->SetEase(static_cast<Ease>(n));
  }
  // Frames of 1/8 s (exact in binary): the tweens sit at 1/8, 2/8 ... of their second.
  for (int frame = 1; frame <= 8; ++frame) {
    player.Tick(1, 0.125);
    const double t = frame / 8.0;
    for (int n = 1; n <= 36; ++n) {
      const Ease ease = static_cast<Ease>(n);
      EXPECT_NEAR(values[static_cast<std::size_t>(n)], 100 * Reference(ease, t), 1e-3)
          << tween::EaseName(ease) << " at t=" << t;
    }
  }
}

TEST(EaseTest, OddTimesAndTheUnsetAndCustomEases) {
  // Times that are not binary fractions, straight through the ease function.
  for (double t : {0.03, 0.3, 0.49, 0.51, 0.77, 0.999}) {
    for (int n = 1; n <= 36; ++n) {
      const Ease ease = static_cast<Ease>(n);
      EXPECT_NEAR(tween::EvaluateEase({ease}, static_cast<float>(t)), Reference(ease, t), 2e-5)
          << tween::EaseName(ease) << " at t=" << t;
    }
  }
  // Unset eases as the package default, out-quad.
  EXPECT_FLOAT_EQ(tween::EvaluateEase({Ease::Unset}, 0.3f), 0.3f * 1.7f);
  // The custom curve is read over its own key range: keys at 0..2 with a Hermite step between.
  const tween::AnimationCurve curve({{0, 0, 0, 0}, {2, 1, 0, 0}});
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    const double smooth = 3 * t * t - 2 * t * t * t;  // flat tangents: smoothstep
    EXPECT_NEAR(tween::EvaluateEase({Ease::INTERNAL_Custom}, static_cast<float>(t), &curve), smooth, 1e-6);
  }
  // Out of range and NaN times clamp.
  EXPECT_EQ(tween::EvaluateEase({Ease::InQuad}, -2), 0);
  EXPECT_EQ(tween::EvaluateEase({Ease::InQuad}, std::nanf("")), 0);
  EXPECT_EQ(tween::EvaluateEase({Ease::InQuad}, 7), 1);
  // Elastic amplitude below 1 is raised to 1; a given period is used.
  EXPECT_NEAR(tween::EvaluateEase({Ease::OutElastic, 0.5f, 0.4f}, 0.3f), ElasticOut(0.3, 1, 0.4), 1e-5);
  // Three flashes end at the end value; the middle leg runs back.
  EXPECT_NEAR(tween::EvaluateEase({Ease::Flash, 3, 0}, 0.5f), 0.5, 1e-6);
  EXPECT_NEAR(tween::EvaluateEase({Ease::Flash, 3, 0}, 1.0f), 1, 1e-6);
}

TEST(EaseTest, CustomCurveDrivesATween) {
  engine::Player player;
  float v = 0;
  tween::ToValue(v, 10.0f, 1.0f)->SetEase(tween::AnimationCurve::Linear(0, 0, 1, 2));
  player.Tick(2, 0.25);
  EXPECT_NEAR(v, 10.0f, 1e-5);  // the curve reaches 2 x at half time
}

}  // namespace
