// Path tweens against curves computed here: the closed-form curve and its length measured
// finely, so the tween's constant-speed walk can be checked point by point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"

namespace {

using tween::Vector3;

struct P {
  double x, y, z;
};
P Mix(P a, double wa, P b, double wb, P c, double wc, P d, double wd) {
  return {a.x * wa + b.x * wb + c.x * wc + d.x * wd, a.y * wa + b.y * wb + c.y * wc + d.y * wd,
          a.z * wa + b.z * wb + c.z * wc + d.z * wd};
}

// Uniform Catmull-Rom through q[1], q[2] with neighbours q[0], q[3], by its basis functions.
P CatmullRom(P q0, P q1, P q2, P q3, double u) {
  const double u2 = u * u, u3 = u2 * u;
  return Mix(q0, 0.5 * (-u3 + 2 * u2 - u), q1, 0.5 * (3 * u3 - 5 * u2 + 2), q2, 0.5 * (-3 * u3 + 4 * u2 + u),
             q3, 0.5 * (u3 - u2));
}

P Bezier(P a, P b, P c, P d, double u) {
  const double v = 1 - u;
  return Mix(a, v * v * v, b, 3 * v * v * u, c, 3 * v * u * u, d, u * u * u);
}

// The point at a fraction of the length of a curve made of segments, measured with fine chords.
P AtFraction(const std::vector<std::function<P(double)>>& segments, double fraction) {
  constexpr int kSteps = 20000;
  std::vector<P> samples;
  std::vector<double> lengths{0};
  for (const auto& segment : segments)
    for (int i = 0; i <= kSteps; ++i) {
      if (i == 0 && !samples.empty()) continue;
      const P p = segment(static_cast<double>(i) / kSteps);
      if (!samples.empty()) {
        const P& q = samples.back();
        lengths.push_back(lengths.back() + std::hypot(p.x - q.x, p.y - q.y, p.z - q.z));
      }
      samples.push_back(p);
    }
  const double wanted = fraction * lengths.back();
  std::size_t i = 1;
  while (i + 1 < lengths.size() && lengths[i] < wanted) ++i;
  return samples[i];
}

void ExpectNear(const Vector3& got, P want, double tolerance, double fraction) {
  EXPECT_NEAR(got.x, want.x, tolerance) << "at " << fraction;
  EXPECT_NEAR(got.y, want.y, tolerance) << "at " << fraction;
  EXPECT_NEAR(got.z, want.z, tolerance) << "at " << fraction;
}

TEST(PathTest, CatmullRomWalksThroughItsPointsAtConstantSpeed) {
  engine::Player player;
  Vector3 position{0, 0, 0};
  // Start (the current value), then three waypoints: an uneven arch.
  const std::vector<P> q{{0, 0, 0}, {100, 80, 0}, {180, 0, 10}, {300, 40, 0}};
  const P before{2 * q[0].x - q[1].x, 2 * q[0].y - q[1].y, 2 * q[0].z - q[1].z};  // mirrored ends
  const P after{2 * q[3].x - q[2].x, 2 * q[3].y - q[2].y, 2 * q[3].z - q[2].z};
  std::vector<std::function<P(double)>> segments{
      [&](double u) { return CatmullRom(before, q[0], q[1], q[2], u); },
      [&](double u) { return CatmullRom(q[0], q[1], q[2], q[3], u); },
      [&](double u) { return CatmullRom(q[1], q[2], q[3], after, u); }};
  auto t = tween::ToPath([&] { return position; }, [&](const Vector3& v) { position = v; },
                         {{100, 80, 0}, {180, 0, 10}, {300, 40, 0}}, 1.0f, tween::PathType::CatmullRom, 50);
  t->SetEase(tween::Ease::Linear);
  for (int frame = 1; frame <= 8; ++frame) {
    player.Tick(1, 0.125);
    const double fraction = frame / 8.0;
    // A fine table keeps the constant-speed walk within a small part of a unit.
    ExpectNear(position, AtFraction(segments, fraction), 0.5, fraction);
  }
  ExpectNear(position, q[3], 1e-4, 1);
}

TEST(PathTest, CubicBezierAndTheCoarseResolution) {
  engine::Player player;
  Vector3 position{0, 0, 0};
  const P a{0, 0, 0}, c1{0, 100, 0}, c2{100, 100, 0}, b{100, 0, 0};
  std::vector<std::function<P(double)>> segment{[&](double u) { return Bezier(a, c1, c2, b, u); }};
  auto t = tween::ToPath([&] { return position; }, [&](const Vector3& v) { position = v; },
                         {{0, 100, 0}, {100, 100, 0}, {100, 0, 0}}, 1.0f, tween::PathType::CubicBezier, 10);
  t->SetEase(tween::Ease::Linear);
  player.Tick(1, 0.25);
  // Resolution 10 measures the arch with ten chords: close, not exact.
  ExpectNear(position, AtFraction(segment, 0.25), 1.5, 0.25);
  player.Tick(1, 0.25);
  ExpectNear(position, Bezier(a, c1, c2, b, 0.5), 1e-3, 0.5);  // symmetric: the middle at half time
  player.Tick(2, 0.25);
  ExpectNear(position, b, 1e-4, 1);

  // The geometry alone: relative waypoints, a lone point, an incomplete Bezier triple.
  EXPECT_EQ(tween::Path(tween::PathType::Linear, {{1, 2, 3}}).PointAt(0.5f), (Vector3{1, 2, 3}));
  EXPECT_EQ(tween::Path(tween::PathType::CubicBezier, {{0, 0, 0}, {1, 1, 0}}).SegmentCount(), 0);
  const tween::Path line(tween::PathType::Linear, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  EXPECT_EQ(line.Length(), 20.0f);
  EXPECT_EQ(line.PointAt(0.75f), (Vector3{10, 5, 0}));
}

}  // namespace
