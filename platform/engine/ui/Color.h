#pragma once

#include "platform/engine/assets/Geometry.h"

namespace engine::UI {

// The engine's colours (float channels 0..1, and bytes as vertices and texels carry them).
using engine::Color;
using engine::Color32;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

constexpr Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Color Scale(const Color& c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}

}  // namespace engine::UI
