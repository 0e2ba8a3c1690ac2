// The shared numeric helpers: the approximate comparison and the critically damped smoothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Mathf.h"

namespace {

using engine::Mathf;

TEST(MathfTest, ApproximatelyIsRelativeWithATinyFloorNearZero) {
  struct Case {
    float a;
    float b;
    bool equal;
  };
  const float tiny = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {
      {1000000, 1000000.5f, true},  // half a millionth
      {1000000, 1000002, false},    // two millionths
      {1, 1.0000005f, true},
      {1, 1.000002f, false},
      {0, 7 * tiny, true},
      {0, 9 * tiny, false},
      {0, 1e-7f, false},  // no absolute floor beyond the smallest floats
      {-3, -3, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndHonoursTheSpeedCap) {
  // Uncapped: a critically damped spring of rate 2 / smoothTime covers 1 - 3 e^-2 of the way in
  // one smoothing time.
  float velocity = 0;
  float value = 0;
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    value = Mathf::SmoothDamp(value, 100, velocity, 0.3f, 0.01f);
    peak = std::max(peak, value);
  }
  EXPECT_NEAR(value, 100 * (1 - 3 * std::exp(-2.0f)), 0.5);
  for (int i = 0; i < 500; ++i) {
    value = Mathf::SmoothDamp(value, 100, velocity, 0.3f, 0.01f);
    peak = std::max(peak, value);
  }
  EXPECT_LE(peak, 100);
  EXPECT_NEAR(value, 100, 1e-3);

  // Capped at 10 units a second: the first step moves at most maxSpeed * smoothTime of change.
  velocity = 0;
  float first = Mathf::SmoothDamp(0, 1000, velocity, 0.3f, 0.01f, 10);
  float uncappedVelocity = 0;
  float uncapped = Mathf::SmoothDamp(0, 1000, uncappedVelocity, 0.3f, 0.01f);
  EXPECT_LT(first, uncapped);
  // The cap of 10 x 0.3 makes the step that of a target 3 away.
  float nearVelocity = 0;
  EXPECT_NEAR(first, Mathf::SmoothDamp(0, 3, nearVelocity, 0.3f, 0.01f), 1e-5);
  EXPECT_NEAR(velocity, nearVelocity, 1e-4);

  // A step that would pass the target lands on it, with the velocity cleared.
  velocity = 5000;
  EXPECT_EQ(Mathf::SmoothDamp(99, 100, velocity, 0.3f, 0.1f), 100);
  EXPECT_EQ(velocity, 0);
}

}  // namespace

namespace {

TEST(ColorBytesTest, HalvesRoundToEven) {
  // (k + 0.5) / 255 in single precision lands on k + 0.5 when scaled back: even k stays k.
  EXPECT_EQ(engine::ToColor32({0.5f, 2.5f / 255, 3.5f / 255, 1}), (engine::Color32{128, 2, 4, 255}));
  EXPECT_EQ(engine::ToColor32({-1, 2, std::numeric_limits<float>::quiet_NaN(), 0.2f}), (engine::Color32{0, 255, 0, 51}));
}

}  // namespace

namespace {

TEST(GradientTest, EvaluatesByModeHeldAtTheEnds) {
  engine::Gradient g;
  // Unsorted keys are put in time order.
  g.SetKeys({{{1, 1, 1, 1}, 1}, {{0, 0, 1, 1}, 0}, {{1, 0, 0, 1}, 0.5f}}, {{1, 0}, {0, 1}});
  struct Case {
    engine::GradientMode mode;
    float time;
    engine::Color expected;
  };
  const Case cases[] = {
      {engine::GradientMode::Blend, -0.25f, {0, 0, 1, 1}},
      {engine::GradientMode::Blend, 0.25f, {0.5f, 0, 0.5f, 0.75f}},
      {engine::GradientMode::Blend, 0.75f, {1, 0.5f, 0.5f, 0.25f}},
      {engine::GradientMode::Blend, 2, {1, 1, 1, 0}},
      {engine::GradientMode::Blend, std::numeric_limits<float>::quiet_NaN(), {0, 0, 1, 1}},
      {engine::GradientMode::Fixed, 0.25f, {1, 0, 0, 0}},
      {engine::GradientMode::Fixed, 0.5f, {1, 0, 0, 0}},
      {engine::GradientMode::Fixed, 0.6f, {1, 1, 1, 0}},
      {engine::GradientMode::Fixed, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    g.SetMode(c.mode);
    const engine::Color got = g.Evaluate(c.time);
    EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.time;
    EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.time;
    EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.time;
    EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.time;
  }
  EXPECT_EQ(engine::Gradient().Evaluate(0.3f), engine::Color::White());
}

}  // namespace
