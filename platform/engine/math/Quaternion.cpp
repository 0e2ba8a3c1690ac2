/*
 * Converts between Euler angles, axis and angle, view directions and unit quaternions, and blends,
 * compares and applies them. Degrees are turned into half-angle radians on the way in and back
 * into degrees on the way out. Rotating a vector relies on unit length, so results that could
 * drift from it pass through Normalized.
 */
#include "platform/engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float degrees) {
  // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a tiny negative number gives 360 after the correction.
  if (wrapped >= 360.0f) wrapped = 0;
  return wrapped;
}

// From an orthonormal basis given as the columns of a rotation matrix.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes the root for a component that is large in its case, so s stays well above 0
  // as a divisor. The identity basis has trace 3, giving s = 4 and w = 1; a half turn about x has
  // trace -1 and takes the next branch, giving x = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(const Vector3& degrees) {
  const float hx = degrees.x * kDegToRad / 2, hy = degrees.y * kDegToRad / 2, hz = degrees.z * kDegToRad / 2;
  const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  // The right-hand factor acts first, hence z, x, y. EulerAngles unpicks exactly this order, so
  // the two must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = axis.Normalized();
  if (unit == Vector3::Zero()) return Identity();
  const float half = degrees * kDegToRad / 2;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero()) return Identity();
  Vector3 right = Vector3::Cross(up, f).Normalized();
  // The cross product vanishes when up is zero or parallel to f. World up then serves as helper
  // unless f itself is nearly vertical, where forward replaces it.
  if (right == Vector3::Zero()) {
    // Looking along the up axis: any right-hand side perpendicular to the view will do.
    right = Vector3::Cross(std::abs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f).Normalized();
  }
  const Vector3 trueUp = Vector3::Cross(f, right);
  return FromBasis(right, trueUp, f);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  Quaternion to = b;
  float cosine = Dot(a, b);
  if (cosine < 0) {
    // q and -q are the same rotation: go the short way.
    to = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa = 1 - t;
  float wb = t;
  // 0.9995 is about 1.8 degrees between the quaternions, or 3.6 degrees of rotation.
  if (cosine < 0.9995f) {
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    wa = std::sin((1 - t) * angle) / sine;
    wb = std::sin(t * angle) / sine;
  }
  // Nearly equal rotations fall back to a normalised straight blend (the sine is too small).
  return Quaternion{wa * a.x + wb * to.x, wa * a.y + wb * to.y, wa * a.z + wb * to.z, wa * a.w + wb * to.w}
      .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q count as one rotation; the cap stops rounding above 1 from
  // turning acos into NaN.
  const float d = std::min(std::abs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix entries of this rotation (R = Ry * Rx * Rz).
  const float m02 = 2 * (x * z + y * w), m12 = 2 * (y * z - x * w), m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + z * w), m11 = 1 - 2 * (x * x + z * z);
  const float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - y * w);
  const float sinX = std::clamp(-m12, -1.0f, 1.0f);
  const float ex = std::asin(sinX);
  float ey = 0, ez = 0;
  // Near x = 90 or -90 degrees the entries used for y and z shrink towards 0 together, so their
  // atan2 would return noise.
  if (std::abs(sinX) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn into y.
    ey = std::atan2(-m20, m00);
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (length < 1e-6f) return Identity();
  return {x / length, y / length, z / length, w / length};
}

// Expanded form of q * v * inverse(q), valid for unit length. For 90 degrees about y and v = (0,
// 0, 1), t is (1.414, 0, 0) and the sum is (1, 0, 0): forward turns to right.
Vector3 Quaternion::operator*(const Vector3& v) const {
  const Vector3 u{x, y, z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine
