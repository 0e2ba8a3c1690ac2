#pragma once

#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector.h"

namespace club {

// Bezier curves through the positions of control transforms (de Casteljau's construction).
class BezierPath {
 public:
  // The point at t (clamped to 0..1). A null control counts as (0, 0, 0). Throws
  // std::invalid_argument without controls.
  static engine::Vector3 Evaluate(const std::vector<engine::Transform*>& controls, float t);
  // The points at t = 0, 1/n, 2/n ... while t <= 1 (t accumulated in single precision), then the last
  // control's position, so the end point is always there (twice when t reaches 1 exactly). Empty
  // when the last control is missing; an n below 1 gives the start and the end point only.
  static std::vector<engine::Vector3> GetPoints(const std::vector<engine::Transform*>& controls, int n);
};

// Quadratic and cubic Bezier curves of given points.
class BezierCurve {
 public:
  static engine::Vector3 Quadratic(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                   const engine::Vector3& p2);
  static engine::Vector3 Cubic(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                               const engine::Vector3& p2, const engine::Vector3& p3);
  // Element i - 1 is the curve at t = i / n for i = 1 ... n (t = 0 is left out). Throws
  // std::invalid_argument for a negative n.
  static std::vector<engine::Vector3> QuadraticPoints(int n, const engine::Vector3& p0, const engine::Vector3& p1,
                                                      const engine::Vector3& p2);
  static std::vector<engine::Vector3> CubicPoints(int n, const engine::Vector3& p0, const engine::Vector3& p1,
                                                  const engine::Vector3& p2, const engine::Vector3& p3);
};

}  // namespace club
