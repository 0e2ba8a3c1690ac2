#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/assets/Geometry.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Texture.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

// What ReadPixels reads: the current screen image, rows from the bottom up. The UI rasteriser
// installs the source; without one the screen reads as opaque black.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::span<const Color32> pixels;
};

class ScreenPixels {
 public:
  using Source = std::function<ScreenImage()>;
  static void SetSource(Source source);
  static ScreenImage Get();
};

// A 2D texture with texels in memory (rows from the bottom up). Pixel reads and writes need a
// readable texture; a non-readable one keeps its texels for drawing only.
class Texture2D : public Texture {
 public:
  // Largest side accepted by constructors and resizes.
  static constexpr int kMaxSide = 16384;

  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  // A new texture owned by the asset store.
  static Texture2D* New(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                        bool mipChain = false);
  // The shared 4x4 opaque white texture (made again if it was destroyed).
  static Texture2D* GetWhiteTexture();

  TextureFormat GetFormat() const noexcept { return format_; }
  bool HasMipMaps() const noexcept { return mipChain_; }
  bool IsReadable() const noexcept { return readable_; }

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  std::vector<Color32> GetPixels32() const;
  // Needs width × height colours.
  bool SetPixels32(std::span<const Color32> pixels);
  std::vector<Color> GetPixels() const;
  bool SetPixels(std::span<const Color> pixels);
  // New size and format; the content is cleared.
  bool Reinitialize(int width, int height, TextureFormat format);
  bool Reinitialize(int width, int height) { return Reinitialize(width, height, format_); }
  // Commits pixel changes; makeNoLongerReadable ends pixel access for good.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  void MakeNonReadable() { Apply(false, true); }

  // Decodes PNG bytes into this texture (size and content replaced). Bytes that do not decode
  // leave the texture as it was and give false.
  bool LoadImage(std::span<const std::uint8_t> bytes, bool markNonReadable = false);
  // Takes an image decoded already (no second decode, no copy of its pixels).
  void LoadDecodedImage(PngImage image, bool markNonReadable = false);
  // Empty for a non-readable texture (logged).
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Copies a rectangle of the active render target (RenderTexture::GetActive), else of the screen
  // image, to (destX, destY); parts outside the source read as opaque black, parts outside this
  // texture are dropped.
  void ReadPixels(Rect source, int destX, int destY);

  // The texels whatever the readable flag (renderers and the rasteriser).
  std::span<const Color32> GetTexels() const noexcept { return texels_; }

 private:
  bool CheckReadable(const char* operation) const;
  Color32 Fit(Color32 color) const noexcept;

  TextureFormat format_;
  bool mipChain_;
  bool readable_ = true;
  std::vector<Color32> texels_;
};

}  // namespace engine
