#pragma once

namespace engine {

// A colour of four float channels (0 to 1 for displayable colours; not clamped).
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The channels of `a` towards `b` by t (not clamped).
constexpr Color Lerp(Color a, Color b, float t) {
  return a + (b - a) * t;
}

}  // namespace engine
