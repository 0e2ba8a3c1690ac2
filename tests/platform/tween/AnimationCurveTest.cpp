// Weighted curve keys: Bezier segments in (time, value) against points worked out by hand.
#include <gtest/gtest.h>

#include "platform/tween/AnimationCurve.h"

namespace {

using tween::AnimationCurve;
using tween::Keyframe;

Keyframe Key(float time, float value, float inTangent, float outTangent, float inWeight, float outWeight,
             bool weighted) {
  Keyframe key{time, value, inTangent, outTangent};
  key.inWeight = inWeight;
  key.outWeight = outWeight;
  key.weighted = weighted;
  return key;
}

TEST(AnimationCurveTest, WeightedSegmentsAreBezierCurvesInTimeAndValue) {
  struct Case {
    const char* what;
    Keyframe a;
    Keyframe b;
    float time;
    float value;
  };
  const Case cases[] = {
      // Weights of nothing put the inner control points on the keys: a straight line whatever the tangents.
      {"zero weights", Key(0, 0, 0, 5, 0, 0, true), Key(1, 1, -5, 0, 0, 0, true), 0.3f, 0.3f},
      // Full weights with flat tangents: P1 = (1, 0), P2 = (0, 1); at s = 0.25 the time is
      // 3*0.5625*0.25 + 0.015625 = 0.4375 and the value 3*0.75*0.0625 + 0.015625 = 0.15625 (the
      // Hermite segment would give 0.4067 there).
      {"full weights", Key(0, 0, 0, 0, 1, 1, true), Key(1, 1, 0, 0, 1, 1, true), 0.4375f, 0.15625f},
      // The same over a longer span and an offset range.
      {"scaled", Key(2, 10, 0, 0, 1, 1, true), Key(4, 30, 0, 0, 1, 1, true), 2.875f, 13.125f},
      // Only one end weighted: the other counts a third. a out 0 => P1 = P0; b a third => P2 = (2/3, 1).
      // At s = 0.5: x = 3*0.25*0.5*(2/3) + 0.125 = 0.375, y = 3*0.25*0.5 + 0.125 = 0.5.
      {"one end", Key(0, 0, 0, 0, 0, 0, true), Key(1, 1, 0, 0, 0.9f, 0.9f, false), 0.375f, 0.5f},
      // Weights beyond the segment are kept within it (1).
      {"clamped", Key(0, 0, 0, 0, 4, 4, true), Key(1, 1, 0, 0, 4, 4, true), 0.4375f, 0.15625f},
  };
  for (const Case& c : cases) {
    const AnimationCurve curve({c.a, c.b});
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 2e-5) << c.what;
    EXPECT_FLOAT_EQ(curve.Evaluate(c.a.time), c.a.value) << c.what;
    EXPECT_FLOAT_EQ(curve.Evaluate(c.b.time), c.b.value) << c.what;
  }
}

TEST(AnimationCurveTest, ThirdWeightsGiveTheHermiteSegment) {
  const AnimationCurve hermite({{0, 0, 0, 2}, {1, 1, -1, 0}});
  const float third = Keyframe::kDefaultWeight;
  const AnimationCurve weighted({Key(0, 0, 0, 2, third, third, true), Key(1, 1, -1, 0, third, third, true)});
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f}) {
    EXPECT_NEAR(weighted.Evaluate(t), hermite.Evaluate(t), 1e-5) << t;
  }
  // Weights on unweighted keys are not read.
  const AnimationCurve ignored({Key(0, 0, 0, 2, 0, 0, false), Key(1, 1, -1, 0, 0, 0, false)});
  EXPECT_FLOAT_EQ(ignored.Evaluate(0.5f), hermite.Evaluate(0.5f));
}

}  // namespace
