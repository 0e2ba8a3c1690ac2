/*
 * Builds a shadowed and outlined mesh by stacking shifted copies of the graphic's triangles in one
 * vertex list. The setters store a value and mark the graphic dirty; ModifyMesh then reads the
 * colours, distances and alpha flags together. Each pass recolours the topmost copy and leaves an
 * untouched one after it, so the passes have to run from back to front.
 */
#include "ui/effects/OrvaneOutlineShadowEffect.h"

#include <algorithm>

#include "assets/pools/ListPool.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Shadow.h"

namespace club {

using engine::UI::UIVertex;

void OrvaneOutlineShadowEffect::SetOutlineEffectColor(const engine::Color& color) {
  m_OutlineEffectColor = color;
  MarkGraphicDirty();
}

void OrvaneOutlineShadowEffect::SetShadowEffectColor(const engine::Color& color) {
  m_ShadowEffectColor = color;
  MarkGraphicDirty();
}

void OrvaneOutlineShadowEffect::SetOutlineUseGraphicAlpha(bool value) {
  m_OutlineUseGraphicAlpha = value;
  MarkGraphicDirty();
}

void OrvaneOutlineShadowEffect::SetShadowUseGraphicAlpha(bool value) {
  m_ShadowUseGraphicAlpha = value;
  MarkGraphicDirty();
}

void OrvaneOutlineShadowEffect::SetOutlineEffectDistance(engine::Vector2 distance) {
  SetDistance(m_OutlineEffectDistance, distance);
}

void OrvaneOutlineShadowEffect::SetShadowEffectDistance(engine::Vector2 distance) {
  SetDistance(m_ShadowEffectDistance, distance);
}

// The clamped value is the one compared, so asking for 900 while 600 is stored marks nothing
// dirty. The limit applies to the squared distance: a change shorter than about 0.00001 is
// dropped.
void OrvaneOutlineShadowEffect::SetDistance(engine::Vector2& field, engine::Vector2 distance) {
  // A NaN component is held at 0 rather than stored.
  auto clamp = [](float v) { return v == v ? std::clamp(v, -kMaxDistance, kMaxDistance) : 0.0f; };
  const engine::Vector2 held(clamp(distance.x), clamp(distance.y));
  const float dx = held.x - field.x;
  const float dy = held.y - field.y;
  if (dx * dx + dy * dy < 9.99999944e-11f) return;
  field = held;
  MarkGraphicDirty();
}

void OrvaneOutlineShadowEffect::ApplyShadow(std::vector<UIVertex>& list, engine::Color32 color, std::size_t start,
                                            std::size_t end, float dx, float dy, bool useGraphicAlpha) {
  engine::UI::Shadow::ApplyShadow(list, color, start, end, dx, dy, useGraphicAlpha);
}

void OrvaneOutlineShadowEffect::ModifyMesh(engine::UI::VertexHelper& helper) {
  if (!IsActiveAndEnabled()) return;
  std::shared_ptr<std::vector<UIVertex>> list = ListPool<UIVertex>::Get();
  helper.GetUIVertexStream(*list);
  const std::size_t n = list->size();
  // Five passes append n vertices each to the first n, so reserving here spares the list from
  // regrowing on the way. A single quad of 6 vertices ends at 36.
  if (list->capacity() < 6 * n) list->reserve(6 * n);
  ApplyShadow(*list, engine::ToColor32(m_ShadowEffectColor), 0, list->size(), m_ShadowEffectDistance.x,
              m_ShadowEffectDistance.y, m_ShadowUseGraphicAlpha);
  const engine::Color32 outline = engine::ToColor32(m_OutlineEffectColor);
  const engine::Vector2 d = m_OutlineEffectDistance;
  const float offsets[4][2] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  // Each pass starts at the untouched copy left by the one before. With n = 6 the shadow takes 0
  // to 5, the outlines start at 6, 12, 18 and 24, and the plain graphic ends at 30 to 35, drawn
  // last.
  for (int k = 0; k < 4; ++k) {
    ApplyShadow(*list, outline, n * static_cast<std::size_t>(k + 1), list->size(), offsets[k][0], offsets[k][1],
                m_OutlineUseGraphicAlpha);
  }
  helper.Clear();
  helper.AddUIVertexTriangleStream(*list);
  ListPool<UIVertex>::Release(std::move(list));
}

}  // namespace club
