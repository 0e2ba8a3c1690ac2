/*
 * Draws a texture as a single quad, with the UV rectangle choosing the part shown. Setters mark
 * the graphic dirty only on a real change, and a destroyed texture counts as none.
 */
#include "platform/engine/ui/RawImage.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Texture.h"

namespace engine::UI {

RawImage::RawImage(const RawImage& other)
    : Graphic(other), texture_(other.texture_), uvRect_(other.uvRect_) {}

Texture* RawImage::GetTexture() const {
  return IsAlive(texture_) ? texture_.get() : nullptr;
}

void RawImage::SetTexture(Texture* texture) {
  std::shared_ptr<Texture> next;
  // Turns the raw pointer into shared ownership, which needs a texture already held by a
  // shared_ptr; otherwise the lock yields null and the image loses its texture.
  if (IsAlive(texture)) next = std::static_pointer_cast<Texture>(texture->weak_from_this().lock());
  if (next == texture_) return;
  texture_ = std::move(next);
  SetAllDirty();
}

void RawImage::SetUVRect(const Rect& rect) {
  if (rect == uvRect_) return;
  uvRect_ = rect;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  const Texture* texture = GetTexture();
  RectTransform* rect = GetRectTransform();
  if (texture == nullptr || rect == nullptr) return;
  const float width = std::round(static_cast<float>(texture->GetWidth()) * uvRect_.width);
  const float height = std::round(static_cast<float>(texture->GetHeight()) * uvRect_.height);
  // With both anchors at one point the parent's size no longer contributes, so the size delta is
  // the actual size. A 256 by 128 texture with a UV rectangle 0.5 wide and 1 high gives 128 by
  // 128.
  rect->SetAnchorMax(rect->GetAnchorMin());
  rect->SetSizeDelta({width, height});
  SetAllDirty();
}

Texture* RawImage::GetMainTexture() const {
  if (Texture* texture = GetTexture()) return texture;
  return Graphic::GetMainTexture();
}

void RawImage::OnPopulateMesh(VertexHelper& helper) {
  helper.Clear();
  const Rect r = GetPixelAdjustedRect();
  const Color32 color = ToColor32(GetColor());
  const Rect uv = uvRect_;
  // Corners run left-bottom, left-top, right-top, right-bottom, each paired with the matching UV
  // corner; changing one order alone would twist the picture.
  const UIVertex quad[4] = {{{r.XMin(), r.YMin(), 0}, color, {uv.XMin(), uv.YMin()}},
                            {{r.XMin(), r.YMax(), 0}, color, {uv.XMin(), uv.YMax()}},
                            {{r.XMax(), r.YMax(), 0}, color, {uv.XMax(), uv.YMax()}},
                            {{r.XMax(), r.YMin(), 0}, color, {uv.XMax(), uv.YMin()}}};
  helper.AddUIVertexQuad(quad);
}

void RawImage::DumpFields(nlohmann::json& fields) const {
  Graphic::DumpFields(fields);
  const Texture* texture = GetTexture();
  fields["texture"] = texture != nullptr ? texture->GetName() : "";
  fields["uvRect"] = {uvRect_.x, uvRect_.y, uvRect_.width, uvRect_.height};
}

}  // namespace engine::UI
