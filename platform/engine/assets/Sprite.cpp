/*
 * Cuts sprites out of textures and turns their pixel rectangles into fractions of the page. New
 * checks the rectangle against a live texture before the asset store adopts the sprite, while the
 * constructor takes its arguments unchecked, so a sprite can exist without a texture until
 * BindTexture supplies page and rectangle. The UV getters go through GetTexture, so a destroyed
 * page reads the same as one not yet bound.
 */
#include "platform/engine/assets/Sprite.h"

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               Vector4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      border_(border) {
  if (texture_) SetName(texture_->GetName());
}

Sprite* Sprite::New(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
  if (!IsAlive(texture)) {
    Console::LogError("Sprite.New: no texture");
    return nullptr;
  }
  // Touching the far edge is allowed: in a texture 64 wide, x = 32 with width 32 passes and width
  // 33 fails.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.x + rect.width > static_cast<float>(texture->GetWidth()) ||
      rect.y + rect.height > static_cast<float>(texture->GetHeight())) {
    Console::LogError("Sprite.New: the rectangle lies outside the texture '" + texture->GetName() + "'");
    return nullptr;
  }
  // Shares ownership with the texture's existing owner; a second shared_ptr made from the raw
  // pointer would free it twice.
  auto shared = std::static_pointer_cast<Texture2D>(texture->shared_from_this());
  return AssetStore::Instance().Adopt(
      std::make_shared<Sprite>(std::move(shared), rect, pivot, pixelsPerUnit, border));
}

Texture2D* Sprite::GetTexture() const noexcept {
  return IsAlive(texture_) ? texture_.get() : nullptr;
}

namespace {

// The rectangle inset by (left, bottom, right, top) over the page size.
Vector4 PageFractions(const Texture2D* texture, Rect r, Vector4 inset) noexcept {
  if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return {};
  const float w = static_cast<float>(texture->GetWidth());
  const float h = static_cast<float>(texture->GetHeight());
  // Insets move the edges inward: x 10, width 20 and side insets of 2 on a page 100 wide give u
  // from 0.12 to 0.28.
  return {(r.XMin() + inset.x) / w, (r.YMin() + inset.y) / h, (r.XMax() - inset.z) / w, (r.YMax() - inset.w) / h};
}

}  // namespace

Vector4 Sprite::GetOuterUV() const noexcept {
  return PageFractions(GetTexture(), GetTextureRect(), {});
}

Vector4 Sprite::GetInnerUV() const noexcept {
  return PageFractions(GetTexture(), GetTextureRect(), border_);
}

void Sprite::BindTexture(std::shared_ptr<Texture2D> texture, Rect rect) {
  texture_ = std::move(texture);
  rect_ = rect;
}

}  // namespace engine
