#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class Transform;

// A half-line from an origin along a direction (normalised on construction).
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  constexpr Ray() = default;
  Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(towards.Normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box: its centre and its half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& middle, const Vector3& size) : center(middle), extents(size * 0.5f) {}

  constexpr Vector3 GetSize() const { return extents * 2.0f; }
  constexpr Vector3 GetMin() const { return center - extents; }
  constexpr Vector3 GetMax() const { return center + extents; }
  constexpr bool Contains(const Vector3& p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y && p.z >= center.z - extents.z && p.z <= center.z + extents.z;
  }
};

// What a ray cast hit: the point, the surface normal there, the distance along the ray and the
// transform of the object hit (null when nothing was hit).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Transform> transform;
};

}  // namespace engine
