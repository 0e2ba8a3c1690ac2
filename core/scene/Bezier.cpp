/*
 * Computes points on Bezier curves in two ways. BezierPath takes any number of control transforms
 * and blends their current positions step by step, while BezierCurve puts three or four fixed
 * points into the closed formula. Each has a sampling method that calls its evaluator for a row of
 * t values.
 */
#include "core/scene/Bezier.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Object.h"

namespace club {

namespace {

// A missing control still takes its place in the list, so the degree of the curve does not change.
engine::Vector3 PositionOf(const engine::Transform* control) {
  return engine::IsAlive(control) ? control->GetPosition() : engine::Vector3{};
}

// Must run before the callers' reserve, where a negative n cast to size_t would become a huge
// size. Zero passes and gives an empty list.
void RequireCount(int n, const char* operation) {
  if (n < 0) throw std::invalid_argument(std::string(operation) + ": a negative number of points");
}

}  // namespace

engine::Vector3 BezierPath::Evaluate(const std::vector<engine::Transform*>& controls, float t) {
  if (controls.empty()) throw std::invalid_argument("BezierPath.Evaluate: no control points");
  t = std::clamp(t, 0.0f, 1.0f);
  std::vector<engine::Vector3> points;
  points.reserve(controls.size());
  for (const engine::Transform* control : controls) points.push_back(PositionOf(control));
  // Each pass blends neighbours in place and leaves one point fewer. Going left to right is what
  // makes this work, as points[j + 1] still holds the previous pass's value when read. With x
  // values 0, 10, 20 and t = 0.5, the passes give 5, 15 and then 10.
  for (std::size_t count = points.size(); count > 1; --count) {
    for (std::size_t j = 0; j + 1 < count; ++j) points[j] = points[j] + (points[j + 1] - points[j]) * t;
  }
  return points.front();
}

std::vector<engine::Vector3> BezierPath::GetPoints(const std::vector<engine::Transform*>& controls, int n) {
  std::vector<engine::Vector3> points;
  if (controls.empty() || !engine::IsAlive(controls.back())) return points;
  if (n < 1) {
    points.push_back(Evaluate(controls, 0.0f));
  } else {
    const float step = 1.0f / static_cast<float>(n);
    // At most n + 1 steps: for a large n the single-precision sum stops growing before it reaches 1.
    float t = 0.0f;
    // With n = 4 this adds five points, and the end point below makes six. The wide counter keeps
    // ++i from overflowing when n is the largest int.
    for (long long i = 0; i <= n && t <= 1.0f; ++i, t += step) points.push_back(Evaluate(controls, t));
  }
  points.push_back(controls.back()->GetPosition());
  return points;
}

engine::Vector3 BezierCurve::Quadratic(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                       const engine::Vector3& p2) {
  // Here t is not clamped. The three weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
  const float u = 1.0f - t;
  return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
}

engine::Vector3 BezierCurve::Cubic(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                   const engine::Vector3& p2, const engine::Vector3& p3) {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
}

std::vector<engine::Vector3> BezierCurve::QuadraticPoints(int n, const engine::Vector3& p0, const engine::Vector3& p1,
                                                          const engine::Vector3& p2) {
  RequireCount(n, "BezierCurve.QuadraticPoints");
  std::vector<engine::Vector3> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    points.push_back(Quadratic(static_cast<float>(i) / static_cast<float>(n), p0, p1, p2));
  }
  return points;
}

std::vector<engine::Vector3> BezierCurve::CubicPoints(int n, const engine::Vector3& p0, const engine::Vector3& p1,
                                                      const engine::Vector3& p2, const engine::Vector3& p3) {
  RequireCount(n, "BezierCurve.CubicPoints");
  std::vector<engine::Vector3> points;
  points.reserve(static_cast<std::size_t>(n));
  // Dividing i by n afresh avoids accumulated rounding, so the last t is exactly 1 and the last
  // point is p3.
  for (int i = 1; i <= n; ++i) {
    points.push_back(Cubic(static_cast<float>(i) / static_cast<float>(n), p0, p1, p2, p3));
  }
  return points;
}

}  // namespace club
