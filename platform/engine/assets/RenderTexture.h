#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "platform/engine/assets/Geometry.h"
#include "platform/engine/assets/Texture.h"

namespace engine {

// RGB111110Float: packed 11-11-10-bit floating-point colour, no alpha. Whatever the format, the
// stand-in keeps 8-bit texels.
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, R8 = 16, RGB111110Float = 22 };

// A texture that drawing goes into. Its surface exists between Create and Release; like a device
// surface, its content can be lost (SimulateContentLoss in tests), which IsCreated then reports.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  // A new render texture owned by the asset store (not yet created).
  static RenderTexture* New(int width, int height, int depth,
                            RenderTextureFormat format = RenderTextureFormat::ARGB32);

  // A texture lent for a while: a released one of the same size, depth and format when there is
  // one, else a new one (created; the caller names it). ReleaseTemporary gives it back; textures
  // not lent out are ignored. The pool keeps a few given-back textures and destroys the rest.
  static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(RenderTexture* texture);
  // Lent out and not given back.
  static std::size_t TemporaryCount();

  // The render target that Texture2D::ReadPixels reads (null: the screen). Held weakly: a destroyed
  // texture reads as null.
  static RenderTexture* GetActive();
  static void SetActive(RenderTexture* texture);

  int GetDepth() const noexcept { return depth_; }
  RenderTextureFormat GetFormat() const noexcept { return format_; }
  bool GetUseMipMap() const noexcept { return useMipMap_; }
  void SetUseMipMap(bool on) noexcept { useMipMap_ = on; }
  // Samples per texel of the surface (1, 2, 4 or 8; other values take the next lower of these).
  int GetAntiAliasing() const noexcept { return antiAliasing_; }
  void SetAntiAliasing(int samples) noexcept;
  // Size changes are refused while the surface exists.
  bool SetSize(int width, int height);

  // Makes the surface (cleared to transparent black); true when it exists afterwards.
  bool Create();
  bool IsCreated() const noexcept { return created_; }
  // The content becomes undefined (here: cleared); the surface stays.
  void DiscardContents();
  // Frees the surface; Create makes it again.
  void Release();
  // Test hook: the device lost the surface's content, as after a context loss.
  void SimulateContentLoss();

  // The surface's texels, rows from the bottom up; empty while not created.
  std::span<Color32> GetTexels() noexcept { return texels_; }
  std::span<const Color32> GetTexels() const noexcept { return texels_; }
  void MarkChanged() noexcept { BumpContentVersion(); }

 private:
  int depth_;
  RenderTextureFormat format_;
  bool useMipMap_ = false;
  int antiAliasing_ = 1;
  bool created_ = false;
  std::vector<Color32> texels_;
};

// What draws a view (a camera) into its render texture. The UI rasteriser installs it; without one
// a view draws nothing.
class RenderTargetDrawer {
 public:
  using Drawer = std::function<void(const Object& view, RenderTexture& target)>;
  static void Set(Drawer drawer);
  // Creates the target's surface when it has none, then draws into it.
  static void Draw(const Object& view, RenderTexture& target);
};

}  // namespace engine
