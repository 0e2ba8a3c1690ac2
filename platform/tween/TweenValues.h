#pragma once

#include <cmath>
#include <string>

#include "platform/engine/math/Vector.h"

namespace tween {

// The value types the package tweens: the engine's vectors, and a colour of four float channels
// (0 to 1) until the UI toolkit brings its own.
using Vector2 = engine::Vector2;
using Vector3 = engine::Vector3;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}

inline float Length(float v) {
  return std::fabs(v);
}
inline float Length(Vector2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float Length(Vector3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
inline float Length(Color c) {
  return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}

// What Tweener<T> needs of a value type: arithmetic, a length (speed-based tweens), rounding
// (snapping) and the shortest turn between angles (rotations).
template <class T>
struct ValueTraits;

template <>
struct ValueTraits<float> {
  static float Round(float v) { return std::round(v); }
  static float ShortestAngles(float degrees) { return std::remainder(degrees, 360.0f); }
};

template <>
struct ValueTraits<Vector2> {
  static Vector2 Round(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
  static Vector2 ShortestAngles(Vector2 v) {
    return {std::remainder(v.x, 360.0f), std::remainder(v.y, 360.0f)};
  }
};

template <>
struct ValueTraits<Vector3> {
  static Vector3 Round(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
  static Vector3 ShortestAngles(Vector3 v) {
    return {std::remainder(v.x, 360.0f), std::remainder(v.y, 360.0f), std::remainder(v.z, 360.0f)};
  }
};

template <>
struct ValueTraits<Color> {
  static Color Round(Color c) { return c; }
  static Color ShortestAngles(Color c) { return c; }
};

}  // namespace tween
