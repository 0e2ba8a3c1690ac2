#pragma once

#include <array>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector.h"

namespace engine {

// A 4 x 4 matrix of floats, m[row][column], acting on column vectors (a point is (x, y, z, 1)).
struct Matrix4x4 {
  std::array<std::array<float, 4>, 4> m{};

  static constexpr Matrix4x4 Identity() {
    Matrix4x4 result;
    for (int i = 0; i < 4; ++i) result.m[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
    return result;
  }
  // Scale first, then rotation, then translation.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

  constexpr float operator()(int row, int column) const {
    return m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  Matrix4x4 operator*(const Matrix4x4& other) const;
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Without the translation.
  Vector3 MultiplyVector(const Vector3& vector) const;

  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

}  // namespace engine
