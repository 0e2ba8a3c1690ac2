#pragma once

#include <cstdint>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector.h"

namespace engine {

// Material vectors and sprite borders use engine::Vector4 (Vector.h).

// Linear colour, 0..1 per channel.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// 8-bit colour, the texel format of textures.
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
