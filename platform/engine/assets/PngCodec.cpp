/*
 * Reads and writes PNG data in memory through libpng's simplified API. Both reading methods start
 * with BeginRead, which leaves an open png_image that the caller must free; ReadSize stops after
 * the header, while Decode goes on to the pixels. In memory the bottom row comes first, whereas
 * PNG stores the top row first, so Decode and Encode pass libpng a negative stride. Failures come
 * back as an empty result, with a message if the caller passed an error string.
 */
#include "platform/engine/assets/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}
}  // namespace

bool PngCodec::LooksLikePng(std::span<const std::uint8_t> bytes) noexcept {
  // The length test comes first so that memcmp never reads past a short input.
  return bytes.size() >= sizeof(kSignature) && std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) == 0;
}

namespace {

// Reads the signature and the header into `image`; on failure sets the error and frees the image.
bool BeginRead(std::span<const std::uint8_t> bytes, png_image& image, std::string* error) {
  if (!PngCodec::LooksLikePng(bytes)) {
    SetError(error, "not a PNG image");
    return false;
  }
  // libpng requires a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    SetError(error, std::string("PNG header: ") + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

std::optional<PngCodec::Size> PngCodec::ReadSize(std::span<const std::uint8_t> bytes, std::string* error) {
  png_image image;
  if (!BeginRead(bytes, image, error)) return std::nullopt;
  Size size;
  // Sides beyond int are out of every range; they read as the largest int.
  size.width = static_cast<int>(std::min<png_uint_32>(image.width, 0x7fffffff));
  size.height = static_cast<int>(std::min<png_uint_32>(image.height, 0x7fffffff));
  png_image_free(&image);
  return size;
}

std::optional<PngImage> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error,
                                         std::uint64_t maxPixels) {
  png_image image;
  if (!BeginRead(bytes, image, error)) return std::nullopt;
  // Widened before multiplying: 70000 x 70000 is 4,900,000,000, which does not fit in 32 bits.
  const std::uint64_t pixels = std::uint64_t{image.width} * image.height;
  // Checked before the resize below, so a header that claims a huge size costs no allocation. A
  // caller's maxPixels can lower kMaxPixels but not raise it.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
      image.height > static_cast<png_uint_32>(kMaxSide) || pixels > std::min(maxPixels, kMaxPixels)) {
    SetError(error, "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                        " is out of range");
    png_image_free(&image);
    return std::nullopt;
  }
  PngImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  // Must be read before the format is overwritten below. A palette image counts as having alpha
  // whether or not its entries are transparent.
  result.hasAlpha =
      (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  // Asks libpng to convert every input to four 8-bit channels, so the rows can be written straight
  // into the Color32 pixels.
  image.format = PNG_FORMAT_RGBA;
  result.pixels.resize(static_cast<std::size_t>(pixels));
  // A negative row stride makes libpng write the first (top) row last: bottom-up rows.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (png_image_finish_read(&image, nullptr, result.pixels.data(), stride, nullptr) == 0) {
    SetError(error, std::string("PNG data: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  png_image_free(&image);
  return result;
}

std::vector<std::uint8_t> PngCodec::Encode(int width, int height, std::span<const Color32> bottomUpPixels,
                                           bool withAlpha, std::string* error) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      bottomUpPixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    SetError(error, "image size does not match its pixels");
    return {};
  }
  // Declared outside the branch because source may point into it until the second write is done.
  std::vector<std::uint8_t> packed;
  const void* source = bottomUpPixels.data();
  if (!withAlpha) {
    packed.reserve(bottomUpPixels.size() * 3);
    for (const Color32& p : bottomUpPixels) {
      packed.push_back(p.r);
      packed.push_back(p.g);
      packed.push_back(p.b);
    }
    source = packed.data();
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The stride follows from width and format, so both are set first: 5 pixels take 15 components
  // as RGB and 20 as RGBA.
  const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes into a buffer
  // of that size.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, source, stride, nullptr) == 0) {
    SetError(error, std::string("PNG encode: ") + image.message);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (png_image_write_to_memory(&image, out.data(), &size, 0, source, stride, nullptr) == 0) {
    SetError(error, std::string("PNG encode: ") + image.message);
    return {};
  }
  // The second call sets size to the bytes written, and the vector is cut to match.
  out.resize(size);
  return out;
}

}  // namespace engine
