/*
 * Builds transform matrices and applies them to points and directions. TRS overwrites the top
 * three rows of an identity, so the bottom row stays (0, 0, 0, 1) and MultiplyPoint finds a w of
 * 1. In a product the right-hand matrix acts first.
 */
#include "platform/engine/math/Matrix4x4.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // The columns are the rotated, scaled axes.
  const Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                           rotation * Vector3{0, 0, scale.z}};
  Matrix4x4 result = Identity();
  for (std::size_t column = 0; column < 3; ++column) {
    result.m[0][column] = axes[column].x;
    result.m[1][column] = axes[column].y;
    result.m[2][column] = axes[column].z;
  }
  result.m[0][3] = position.x;
  result.m[1][3] = position.y;
  result.m[2][3] = position.z;
  return result;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
  Matrix4x4 result;
  for (std::size_t row = 0; row < 4; ++row) {
    for (std::size_t column = 0; column < 4; ++column) {
      float sum = 0;
      for (std::size_t k = 0; k < 4; ++k) sum += m[row][k] * other.m[k][column];
      result.m[row][column] = sum;
    }
  }
  return result;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector3 result{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                 m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                 m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
  // A w other than 1 comes from a projective bottom row: (2, 4, 6) with w 2 becomes (1, 2, 3). At
  // w 0 there is no finite point, so the sums are returned undivided.
  if (w != 1 && w != 0) result = result * (1 / w);
  return result;
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

}  // namespace engine
