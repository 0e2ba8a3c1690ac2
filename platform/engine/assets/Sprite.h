#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/assets/Geometry.h"

namespace engine {

class Texture2D;

// A rectangle of a texture (its page texture, for a packed sprite) with a pivot.
class Sprite : public Object {
 public:
  // `pivot` is normalised (0..1 of the rectangle); `border` is left, bottom, right, top in pixels.
  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100,
         Vector4 border = {});
  // A new sprite of a texture rectangle, owned by the asset store. Null (logged) without a texture
  // or for a rectangle outside it.
  static Sprite* New(Texture2D* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                     Vector4 border = {});

  // The page texture; null when it was destroyed or is still to be bound from its atlas.
  Texture2D* GetTexture() const noexcept;
  Rect GetRect() const noexcept { return rect_; }
  // The rectangle in the page texture (the same as GetRect for our sprites).
  Rect GetTextureRect() const noexcept { return rect_; }
  // The pivot in pixels from the rectangle's lower-left corner.
  Vector2 GetPivot() const noexcept { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  Vector2 GetNormalizedPivot() const noexcept { return pivot_; }
  // Size in pixels, as an image shows it at its native size.
  Vector2 GetNativeSize() const noexcept { return {rect_.width, rect_.height}; }
  float GetPixelsPerUnit() const noexcept { return pixelsPerUnit_; }
  Vector4 GetBorder() const noexcept { return border_; }
  // Transparent pixels trimmed off the picture when it was packed: left, bottom, right, top.
  Vector4 GetPadding() const noexcept { return padding_; }
  void SetPadding(Vector4 padding) noexcept { padding_ = padding; }
  // Texture rectangles as (uMin, vMin, uMax, vMax) fractions of the page: the whole sprite, and the
  // part inside its border. All zero while the sprite has no texture (or one of no size).
  Vector4 GetOuterUV() const noexcept;
  Vector4 GetInnerUV() const noexcept;

  // Packed sprites name the atlas (by tag) that holds their page.
  const std::string& GetAtlasTag() const noexcept { return atlasTag_; }
  void SetAtlasTag(std::string tag) { atlasTag_ = std::move(tag); }
  bool IsPacked() const noexcept { return !atlasTag_.empty(); }
  // Late binding: the page texture and rectangle from the atlas.
  void BindTexture(std::shared_ptr<Texture2D> texture, Rect rect);

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
  Vector4 padding_;
  std::string atlasTag_;
};

}  // namespace engine
