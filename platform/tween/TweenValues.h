#pragma once

#include <cmath>
#include <string>

namespace tween {

// Plain value types the package tweens. They carry only what tweening needs; the engine's own
// placement types convert to and from them in the target shortcuts.
struct Vector2 {
  float x = 0, y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator*(Vector2 a, float s) {
  return {a.x * s, a.y * s};
}
inline Vector3 operator+(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(Vector3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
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
