#include "platform/engine/math/Color.h"

#include <cmath>

namespace engine {
namespace {

// NaN and values at or below 0 give 0; values at or above 1 give 255; halves round to even.
std::uint8_t ToByte(float value) noexcept {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::nearbyint(value * 255.0f));
}

}  // namespace

Color32 ToColor32(const Color& c) noexcept { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(const Color32& c) noexcept { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace engine
