#pragma once

#include <string_view>

namespace skeleton {

// Four float channels in 0..1, as the runtime keeps slot and skeleton tints.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  friend bool operator==(const Color&, const Color&) = default;
  friend Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
};

// "rrggbb" or "rrggbbaa" (hex, either case); false for anything else.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace skeleton
