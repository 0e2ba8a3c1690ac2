/*
 * Supplies the small value types that the matrix, quaternion and rectangle code calculates with.
 * Operators return new values and leave their operands alone, apart from the compound assignments.
 * Equality is exact, component by component, with no tolerance. Vector3 also fixes the axis
 * directions and the cross product order on which the rotation code depends.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D vector (UI positions, sizes, anchors).
struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  // Not explicit, so a braced pair such as {x, y} converts to a Vector2 in the returns below.
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no test for zero here or in Vector3; a caller whose divisor may be 0 has to check it
  // first, as Normalized does.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Exact float comparison: 0.1f + 0.2f style rounding makes values differ, and a NaN component
  // makes a vector unequal even to itself.
  constexpr bool operator==(const Vector2&) const = default;

  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

// A 3D vector. The world is left-handed: x right, y up, z forward.
struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
  // Deliberately usable as an implicit conversion: a Vector2 can be passed where a Vector3 is
  // expected and lands in the plane z = 0.
  constexpr Vector3(Vector2 v, float zValue = 0) : x(v.x), y(v.y), z(zValue) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
  constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
  // Rotation code compares with Zero() through this. That works because Normalized returns an
  // exact zero for short input, not merely a small vector.
  constexpr bool operator==(const Vector3&) const = default;

  constexpr Vector2 XY() const { return {x, y}; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of arguments decides the sign: Cross(Up(), Forward()) is (1, 0, 0), which is
  // Right(), while swapping them gives (-1, 0, 0). LookRotation builds its right and up axes from
  // this order.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
  // Zero for a (nearly) zero vector.
  Vector3 Normalized() const {
    // The length is measured once and checked before dividing. A vector of length 0.00001 or less
    // has no dependable direction, so callers must be ready for a zero result instead of a unit
    // one.
    const float length = Magnitude();
    return length > 1e-5f ? *this / length : Zero();
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
};

constexpr Vector3 operator*(float s, const Vector3& v) {
  return v * s;
}

// A 4D vector (shader parameters, packed values).
struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  // Defaults to 0, unlike the w of a Quaternion, which starts at 1.
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float xValue, float yValue, float zValue = 0, float wValue = 0)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}
  // A 2D value widens with z and w of 0 (texture coordinates read as x and y).
  constexpr Vector4(Vector2 v, float zValue = 0, float wValue = 0) : x(v.x), y(v.y), z(zValue), w(wValue) {}

  constexpr Vector2 XY() const { return {x, y}; }
  constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace engine
