/*
 * Keeps a texture's pixels in main memory as one row-major array of width times height colours,
 * and reads, writes, decodes and encodes them. Setting pixels changes only that array; Apply,
 * Reinitialize and image loading also raise the content version by which renderers notice a
 * change. Reading and setting pixels first passes CheckReadable, so on a texture marked
 * non-readable these calls log an error and do nothing. Colours that are set go through Fit, which
 * adapts them to the format.
 */
#include "platform/engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/RenderTexture.h"

namespace engine {
namespace {
ScreenPixels::Source& ScreenSource() {
  static ScreenPixels::Source source;
  return source;
}

// The holder of the shared white texture is allocated once and not deleted, so it can still be
// used while statics are destroyed at exit.
std::shared_ptr<Texture2D>& WhiteTexture() {
  static auto* white = new std::shared_ptr<Texture2D>();
  return *white;
}

// Lets the constructor accept any size: a side of -5 becomes 0 and one above kMaxSide becomes
// kMaxSide. Reinitialize refuses such sizes instead.
int ClampSide(int side) noexcept {
  return std::clamp(side, 0, Texture2D::kMaxSide);
}
}  // namespace

void ScreenPixels::SetSource(Source source) {
  ScreenSource() = std::move(source);
}

ScreenImage ScreenPixels::Get() {
  // Calling an empty std::function throws, so without a source the result is a default image.
  if (ScreenSource()) return ScreenSource()();
  return {};
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture("", ClampSide(width), ClampSide(height)), format_(format), mipChain_(mipChain) {
  // Sized from the getters, which hold the clamped sides, and not from the raw arguments. The
  // sides are widened before multiplying so that the product is not computed in int.
  texels_.assign(static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight()), Color32{});
}

Texture2D* Texture2D::New(int width, int height, TextureFormat format, bool mipChain) {
  return AssetStore::Instance().Adopt(std::make_shared<Texture2D>(width, height, format, mipChain));
}

Texture2D* Texture2D::GetWhiteTexture() {
  auto& white = WhiteTexture();
  // Built on first use and again after it was destroyed, so callers should ask anew and not keep
  // the pointer.
  if (!IsAlive(white)) {
    white = std::make_shared<Texture2D>(4, 4);
    white->SetName("WhiteTexture");
    std::fill(white->texels_.begin(), white->texels_.end(), Color32{255, 255, 255, 255});
    white->readable_ = false;
    AssetStore::Instance().Track(white);
  }
  return white.get();
}

bool Texture2D::CheckReadable(const char* operation) const {
  if (readable_) return true;
  Console::LogError(std::string("Texture '") + GetName() + "' is not readable (" + operation + ")", this);
  return false;
}

// Sets the channels that the format does not carry to 255: RGB24 turns (10, 20, 30, 40) into (10,
// 20, 30, 255), and Alpha8 turns it into (255, 255, 255, 40). Reading a pixel back can therefore
// differ from what was set.
Color32 Texture2D::Fit(Color32 color) const noexcept {
  switch (format_) {
    case TextureFormat::RGB24:
      color.a = 255;
      break;
    case TextureFormat::Alpha8:
      color.r = color.g = color.b = 255;
      break;
    default:
      break;
  }
  return color;
}

Color Texture2D::GetPixel(int x, int y) const {
  // The size must be tested first: with a width of 0 the clamp below would get an upper bound of
  // -1, under its lower bound, which std::clamp does not allow.
  if (!CheckReadable("GetPixel") || GetWidth() == 0 || GetHeight() == 0) return {};
  // Clamped addressing for reads outside, as sampling would.
  x = std::clamp(x, 0, GetWidth() - 1);
  y = std::clamp(y, 0, GetHeight() - 1);
  // Row-major index: in a texture 4 wide, pixel (1, 2) is element 2 * 4 + 1 = 9.
  return ToColor(texels_[static_cast<std::size_t>(y) * GetWidth() + x]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (!CheckReadable("SetPixel")) return;
  // Writes outside are dropped, whereas GetPixel moves such reads to the nearest edge.
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return;
  texels_[static_cast<std::size_t>(y) * GetWidth() + x] = Fit(ToColor32(color));
}

std::vector<Color32> Texture2D::GetPixels32() const {
  if (!CheckReadable("GetPixels32")) return {};
  return texels_;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (!CheckReadable("SetPixels32")) return false;
  // Needed before the transform, which writes one texel per input pixel and would run past texels_
  // for a longer array.
  if (pixels.size() != texels_.size()) {
    Console::LogError("SetPixels32: the array does not match the texture size", this);
    return false;
  }
  std::transform(pixels.begin(), pixels.end(), texels_.begin(), [this](Color32 c) { return Fit(c); });
  return true;
}

std::vector<Color> Texture2D::GetPixels() const {
  if (!CheckReadable("GetPixels")) return {};
  std::vector<Color> out(texels_.size());
  std::transform(texels_.begin(), texels_.end(), out.begin(), ToColor);
  return out;
}

bool Texture2D::SetPixels(std::span<const Color> pixels) {
  if (!CheckReadable("SetPixels")) return false;
  if (pixels.size() != texels_.size()) {
    Console::LogError("SetPixels: the array does not match the texture size", this);
    return false;
  }
  std::transform(pixels.begin(), pixels.end(), texels_.begin(),
                 [this](Color c) { return Fit(ToColor32(c)); });
  return true;
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  if (!CheckReadable("Reinitialize")) return false;
  // Refused before anything changes, so format, size and pixels stay as they were.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
  format_ = format;
  SetSize(width, height);
  // The old pixels are discarded, not rescaled, and the array again matches the new size.
  texels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
  BumpContentVersion();
  return true;
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
  if (!readable_) {
    Console::LogError("Texture '" + GetName() + "' is not readable (Apply)", this);
    return;
  }
  // Publishes the pixel writes made so far; many SetPixel calls can share one version step.
  BumpContentVersion();
  if (makeNoLongerReadable) readable_ = false;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, bool markNonReadable) {
  if (!CheckReadable("LoadImage")) return false;
  std::string error;
  auto image = PngCodec::Decode(bytes, &error);
  // A failed decode leaves the texture untouched.
  if (!image) return false;
  LoadDecodedImage(std::move(*image), markNonReadable);
  return true;
}

// Replaces format, size and pixels together, whatever the readable flag says. The image must bring
// exactly width times height pixels, because the index calculations elsewhere rely on that.
void Texture2D::LoadDecodedImage(PngImage image, bool markNonReadable) {
  format_ = image.hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  SetSize(image.width, image.height);
  texels_ = std::move(image.pixels);
  BumpContentVersion();
  if (markNonReadable) readable_ = false;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (!CheckReadable("EncodeToPNG")) return {};
  std::string error;
  auto bytes = PngCodec::Encode(GetWidth(), GetHeight(), texels_, format_ != TextureFormat::RGB24, &error);
  // An empty result marks failure, and the caller receives it as it is.
  if (bytes.empty()) Console::LogError("EncodeToPNG failed: " + error, this);
  return bytes;
}

// Copies a rectangle of the source to (destX, destY). The content version is not raised here, so
// Apply has to follow before renderers notice.
void Texture2D::ReadPixels(Rect source, int destX, int destY) {
  if (!CheckReadable("ReadPixels")) return;
  // The active render target when there is one, else the screen.
  RenderTexture* active = RenderTexture::GetActive();
  const ScreenImage screen = active != nullptr && active->IsCreated()
                                 ? ScreenImage{active->GetWidth(), active->GetHeight(), active->GetTexels()}
                                 : ScreenPixels::Get();
  // A source whose pixel count does not match its size is treated as having no pixels, which keeps
  // the index below within its array.
  const bool screenValid = screen.width > 0 && screen.height > 0 &&
                           screen.pixels.size() == static_cast<std::size_t>(screen.width) * screen.height;
  const int sx = static_cast<int>(std::floor(source.x));
  const int sy = static_cast<int>(std::floor(source.y));
  const int w = std::clamp(static_cast<int>(source.width), 0, kMaxSide);
  const int h = std::clamp(static_cast<int>(source.height), 0, kMaxSide);
  for (int row = 0; row < h; ++row) {
    const int ty = destY + row;
    if (ty < 0 || ty >= GetHeight()) continue;
    for (int col = 0; col < w; ++col) {
      const int tx = destX + col;
      if (tx < 0 || tx >= GetWidth()) continue;
      const int px = sx + col;
      const int py = sy + row;
      // Parts of the rectangle outside the source become opaque black: with source.x = -2, columns
      // 0 and 1 are black and column 2 takes source column 0.
      Color32 c{0, 0, 0, 255};
      if (screenValid && px >= 0 && py >= 0 && px < screen.width && py < screen.height) {
        c = screen.pixels[static_cast<std::size_t>(py) * screen.width + px];
      }
      texels_[static_cast<std::size_t>(ty) * GetWidth() + tx] = Fit(c);
    }
  }
}

}  // namespace engine
