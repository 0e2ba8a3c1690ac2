#pragma once

#include <string_view>

#include "platform/engine/math/Vector.h"

namespace club {

// Planar geometry on the x/z ground plane (y up) with fixed tolerances, a vector text parser and a
// ground-height probe. Angles are radians unless a name says degrees.
class VectorUtil {
 public:
  // atan2(z, x) in [0, 2π).
  static float AngleXZ(const engine::Vector3& v);
  static bool IsSamePositionXZ(const engine::Vector3& a, const engine::Vector3& b);
  static bool IsNearXZ(const engine::Vector3& a, const engine::Vector3& b);
  static bool IsNear(const engine::Vector3& a, const engine::Vector3& b);
  static bool IsEqual(float a, float b);
  static bool IsDifferent(float a, float b);
  // `limit` is a squared distance.
  static bool IsWithinSqrDistanceXZ(const engine::Vector3& a, const engine::Vector3& b, float limit);
  static float DistanceXZ(const engine::Vector3& a, const engine::Vector3& b);
  static float MaxAxisDistanceXZ(const engine::Vector3& a, const engine::Vector3& b);
  static float Length2D(float a, float b);
  static engine::Vector3 RotateAroundY(const engine::Vector3& v, float angle);
  static engine::Vector3 DirectionFromAngle(float angle);
  // Degrees between the rotations that look along a and along b, up being the world's up.
  static float AngleBetween(const engine::Vector3& a, const engine::Vector3& b);
  static float Max4(float a, float b, float c, float d);
  static float Min4(float a, float b, float c, float d);
  // "x:y:z": a missing part keeps the default's component, a part that does not read gives 0.
  static engine::Vector3 ParseVector(std::string_view text, const engine::Vector3& fallback);
  // The highest object, prop or terrain surface under (x, z) plus 0.01 (never below 0.01), or y
  // when nothing is there.
  static float GroundHeight(float x, float y, float z);
};

}  // namespace club
