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

  struct Size {
    int width = 0;
    int height = 0;
  };

  static bool LooksLikePng(std::span<const std::uint8_t> bytes) noexcept;
  // The size the header declares, without decoding a pixel (what a decode would have to hold).
  static std::optional<Size> ReadSize(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // `maxPixels` lowers the pixel limit for callers with a smaller one of their own.
  static std::optional<PngImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                        std::uint64_t maxPixels = kMaxPixels);
  // `withAlpha` false writes RGB (the alpha channel is dropped).
  static std::vector<std::uint8_t> Encode(int width, int height, std::span<const Color32> bottomUpPixels,
                                          bool withAlpha, std::string* error = nullptr);
};

}  // namespace engine
