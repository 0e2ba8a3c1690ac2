#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/assets/Geometry.h"

namespace engine {

// Decoded image: rows from the bottom up (the texture convention), RGBA 8 bits per channel.
struct PngImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = true;
  std::vector<Color32> pixels;
};

// PNG decode and encode over libpng. Outside bytes are never trusted: a file that does not decode,
// or whose size passes the limits, gives an error text and no image.
class PngCodec {
 public:
  // Larger images are refused before any pixel memory is taken.
  static constexpr int kMaxSide = 16384;
  static constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

  static bool LooksLikePng(std::span<const std::uint8_t> bytes) noexcept;
  static std::optional<PngImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // `withAlpha` false writes RGB (the alpha channel is dropped).
  static std::vector<std::uint8_t> Encode(int width, int height, std::span<const Color32> bottomUpPixels,
                                          bool withAlpha, std::string* error = nullptr);
};

}  // namespace engine
