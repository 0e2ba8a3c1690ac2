#pragma once

#include <cstdint>

namespace engine {

// A colour of four float channels, normally 0 to 1 (alpha 1 is opaque). A default colour is all
// zero (transparent black); the channel constructor makes opaque colours unless told otherwise.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const = default;
};

// 8-bit colour, the texel format of textures and the vertex colour of meshes.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

Color32 ToColor32(const Color& color) noexcept;
Color ToColor(const Color32& color) noexcept;

}  // namespace engine
