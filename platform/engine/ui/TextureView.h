#pragma once

#include <cstdint>

namespace engine::UI {

// Pixels the rasteriser samples for a graphic: rows from the bottom up, either RGBA (4 bytes) or
// coverage only (1 byte, drawn as white with that alpha). Empty: the graphic draws plain white.
struct TextureView {
  int width = 0;
  int height = 0;
  int channels = 4;
  const std::uint8_t* pixels = nullptr;

  bool IsValid() const { return pixels != nullptr && width > 0 && height > 0; }
};

}  // namespace engine::UI
