/*
 * Draws a bordered sprite with corners sized by m_Radius instead of by the sprite's own border.
 * OnPopulateMesh lays out four cells for the lower-left quarter and mirrors each into the other
 * three, up to 16 quads. Without a sprite the base image draws itself, and a sprite without a
 * border becomes a single quad.
 */
#include "ui/effects/RoundRect.h"

#include <cmath>

#include "platform/engine/assets/Sprite.h"

namespace club {

using engine::Vector2;

namespace {

void AddRect(engine::UI::VertexHelper& helper, Vector2 min, Vector2 max, engine::Color32 color, Vector2 tmin,
             Vector2 tmax) {
  // Drops cells of no width or height. Exact comparison is enough, because equal sizes go through
  // the same arithmetic and give equal corners.
  if (min.x == max.x || min.y == max.y) return;
  const engine::UI::UIVertex quad[4] = {{{min.x, min.y, 0}, color, {tmin.x, tmin.y}},
                                        {{min.x, max.y, 0}, color, {tmin.x, tmax.y}},
                                        {{max.x, max.y, 0}, color, {tmax.x, tmax.y}},
                                        {{max.x, min.y, 0}, color, {tmax.x, tmin.y}}};
  helper.AddUIVertexQuad(quad);
}

}  // namespace

void RoundRect::SetRadius(float radius) {
  if (radius == m_Radius) return;
  m_Radius = radius;
  SetVerticesDirty();
}

void RoundRect::SetVerticesDirty() {
  // Another type set by a caller lasts only until the vertices are next marked dirty.
  if (GetType() != Type::Sliced) SetType(Type::Sliced);
  engine::UI::Image::SetVerticesDirty();
}

void RoundRect::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  const engine::Sprite* sprite = GetActiveSprite();
  if (sprite == nullptr) {
    engine::UI::Image::OnPopulateMesh(helper);
    return;
  }
  helper.Clear();
  const engine::Color32 color = engine::ToColor32(GetColor());
  const engine::Rect r = GetPixelAdjustedRect();
  const engine::Vector4 outer = sprite->GetOuterUV();
  const engine::Vector4 padding = sprite->GetPadding();
  if (!HasBorder()) {
    // One quad inset by the sprite's padding; a sprite of no size has nothing to inset by.
    const float sw = std::nearbyint(sprite->GetRect().width);
    const float sh = std::nearbyint(sprite->GetRect().height);
    float x0 = r.XMin(), y0 = r.YMin(), x1 = r.XMax(), y1 = r.YMax();
    if (sw != 0 && sh != 0) {
      // A sprite 100 wide with padding 10 on the left and 20 on the right, drawn in a rectangle
      // from 0 to 200, covers 20 to 160.
      x0 = r.x + r.width * padding.x / sw;
      y0 = r.y + r.height * padding.y / sh;
      x1 = r.x + r.width * (sw - padding.z) / sw;
      y1 = r.y + r.height * (sh - padding.w) / sh;
    }
    const engine::UI::UIVertex quad[4] = {{{x0, y0, 0}, color, {outer.x, outer.y}},
                                          {{x0, y1, 0}, color, {outer.x, outer.w}},
                                          {{x1, y1, 0}, color, {outer.z, outer.w}},
                                          {{x1, y0, 0}, color, {outer.z, outer.y}}};
    helper.AddUIVertexQuad(quad);
    return;
  }
  const engine::Vector4 inner = sprite->GetInnerUV();
  const float ppu = sprite->GetPixelsPerUnit();
  float rx = m_Radius;
  float ry = m_Radius;
  if (m_Radius != 0) {
    // A side shorter than the radius limits it. With width 30 and radius 40, rx is 30, the middle
    // column has no width and AddRect skips it.
    if (r.width < m_Radius) rx = r.width;
    if (r.height < m_Radius) ry = r.height;
  }
  // The lower-left quarter, halved about the rectangle's minimum corner; the copies with negated
  // coordinates fill the other quarters round the local origin.
  Vector2 p[3] = {ppu > 0 ? Vector2{padding.x / ppu, padding.y / ppu} : Vector2{}, {rx, ry}, {r.width, r.height}};
  // For a rectangle from -50 to 50 with radius 20 and no padding, the x cuts are -50, -40 and 0:
  // the corner is half the radius wide, and the mirrored copies meet at the origin.
  for (Vector2& point : p) point = {r.XMin() + 0.5f * point.x, r.YMin() + 0.5f * point.y};
  const Vector2 t[3] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}};
  const int cells[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& [a, b] : cells) {
    // Cell (1, 1) is the middle; leaving it out in all four quarters makes the frame hollow.
    if (a == 1 && b == 1 && !GetFillCenter()) continue;
    const Vector2 min(p[a].x, p[b].y), max(p[a + 1].x, p[b + 1].y);
    const Vector2 tmin(t[a].x, t[b].y), tmax(t[a + 1].x, t[b + 1].y);
    AddRect(helper, min, max, color, tmin, tmax);
    // The copies keep the same texture corners, so the picture is mirrored too, and all four
    // corners show the sprite's lower-left one.
    AddRect(helper, {-min.x, min.y}, {-max.x, max.y}, color, tmin, tmax);
    AddRect(helper, {min.x, -min.y}, {max.x, -max.y}, color, tmin, tmax);
    AddRect(helper, {-min.x, -min.y}, {-max.x, -max.y}, color, tmin, tmax);
  }
}

}  // namespace club
