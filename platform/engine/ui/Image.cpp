/*
 * Turns a sprite into quads for a UI graphic, and can test pointer hits against the sprite's
 * alpha. The active sprite is the override if there is one, else the image's own. Setters store a
 * value and mark the graphic dirty, and the inherited Rebuild then calls OnPopulateMesh, which
 * picks a generator by type: simple, sliced, tiled or filled. The generators take texture
 * rectangles from SpriteUVs and sizes from GetPixelsPerUnit, and add their quads to the helper.
 * The hit test uses the same rectangle and border helpers to get from a screen point back to a
 * texel.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/LayoutMarks.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine::UI {
namespace {

// Above this number Tile enlarges its tiles. The count is taken per Tile call, so a tiled image
// with a border compares each of its nine regions separately.
constexpr int kMaxTileQuads = 16000;

// Lower and upper texture corners. The defaults cover the whole texture and remain in use when a
// sprite has no usable texture.
struct UVRect {
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Outer (whole sprite) and inner (inside the border) texture rectangles.
void SpriteUVs(const Sprite* sprite, UVRect& outer, UVRect& inner) {
  outer = {};
  inner = {};
  if (sprite == nullptr) return;
  const Texture2D* texture = sprite->GetTexture();
  if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return;
  const Vector4 o = sprite->GetOuterUV();
  const Vector4 i = sprite->GetInnerUV();
  // The vectors hold the lower corner in x and y and the upper corner in z and w, not a width and
  // height.
  outer = {o.x, o.y, o.z, o.w};
  inner = {i.x, i.y, i.z, i.w};
}

void AddQuad(VertexHelper& helper, Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax) {
  const UIVertex quad[4] = {{{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}},
                            {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
                            {{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}},
                            {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}}};
  helper.AddUIVertexQuad(quad);
}

// Takes free corners, so radial cuts can pass quads that are no longer rectangles. Both arrays
// must use the same corner order, bottom-left first and then clockwise.
void AddQuad(VertexHelper& helper, const std::array<Vector2, 4>& xy, Color32 color,
             const std::array<Vector2, 4>& uv) {
  const UIVertex quad[4] = {{{xy[0].x, xy[0].y, 0}, color, uv[0]},
                            {{xy[1].x, xy[1].y, 0}, color, uv[1]},
                            {{xy[2].x, xy[2].y, 0}, color, uv[2]},
                            {{xy[3].x, xy[3].y, 0}, color, uv[3]}};
  helper.AddUIVertexQuad(quad);
}

// Cuts a quad (corners bottom-left, top-left, top-right, bottom-right) along a ray from one corner.
void RadialCutCorners(std::array<Vector2, 4>& xy, float cos, float sin, bool invert, int corner) {
  // i0 is the corner the ray starts from and i2 the one opposite. i1 and i3 are its neighbours,
  // and which of them lies across and which lies up or down swaps between even and odd corners,
  // hence the two mirrored branches below.
  const auto i0 = static_cast<std::size_t>(corner);
  const auto i1 = static_cast<std::size_t>((corner + 1) % 4);
  const auto i2 = static_cast<std::size_t>((corner + 2) % 4);
  const auto i3 = static_cast<std::size_t>((corner + 3) % 4);
  if ((corner & 1) == 1) {
    // Dividing by the larger of the two puts the ray's end on the rectangle's edge. At 30 degrees,
    // cos 0.866 and sin 0.5 become 1 and 0.577, so the ray leaves through the vertical side at
    // 57.7 percent of the height. Dividing by the larger also rules out a division by zero.
    if (sin > cos) {
      cos /= sin;
      sin = 1;
      if (invert) {
        xy[i1].x = Lerp(xy[i0].x, xy[i2].x, cos);
        xy[i2].x = xy[i1].x;
      }
    } else if (cos > sin) {
      sin /= cos;
      cos = 1;
      if (!invert) {
        xy[i2].y = Lerp(xy[i0].y, xy[i2].y, sin);
        xy[i3].y = xy[i2].y;
      }
    } else {
      cos = 1;
      sin = 1;
    }
    // Without invert the piece between the ray and the horizontal edge at the corner is kept, with
    // invert the piece next to the vertical edge. This step reads the axis that the branch above
    // left alone, so it still sees the uncut corner i2.
    if (!invert) {
      xy[i3].x = Lerp(xy[i0].x, xy[i2].x, cos);
    } else {
      xy[i1].y = Lerp(xy[i0].y, xy[i2].y, sin);
    }
  } else {
    if (cos > sin) {
      sin /= cos;
      cos = 1;
      // The ray ends on the vertical side here, so the kept piece is a triangle. Two corners are
      // moved to the same point, which lets it still be added as a quad.
      if (!invert) {
        xy[i1].y = Lerp(xy[i0].y, xy[i2].y, sin);
        xy[i2].y = xy[i1].y;
      }
    } else if (sin > cos) {
      cos /= sin;
      sin = 1;
      if (invert) {
        xy[i2].x = Lerp(xy[i0].x, xy[i2].x, cos);
        xy[i3].x = xy[i2].x;
      }
    } else {
      cos = 1;
      sin = 1;
    }
    if (invert) {
      xy[i3].y = Lerp(xy[i0].y, xy[i2].y, sin);
    } else {
      xy[i1].x = Lerp(xy[i0].x, xy[i2].x, cos);
    }
  }
}

// Cuts positions and texture coordinates with the same ray, so the picture stays in place while it
// is uncovered. Both arrays are changed in place. False means there is nothing to draw, and the
// caller must then not add the quad.
bool RadialCut(std::array<Vector2, 4>& xy, std::array<Vector2, 4>& uv, float fill, bool invert, int corner) {
  if (fill < 0.001f) return false;
  // The corner cut measures its angle from the horizontal edge, and that direction is clockwise at
  // odd corners but counterclockwise at even ones. Flipping here lets callers pass the same
  // clockwise flag for any corner.
  if ((corner & 1) == 1) invert = !invert;
  if (!invert && fill > 0.999f) return true;
  float angle = std::clamp(fill, 0.0f, 1.0f);
  // An inverted cut starts at the vertical edge. With fill 0.25 at corner 0, the angle becomes
  // 0.75 of 90, or 67.5 degrees, and the 22.5 degrees between the ray and the left edge are kept.
  if (invert) angle = 1 - angle;
  angle *= 3.14159265358979f / 2;
  const float cos = std::cos(angle);
  const float sin = std::sin(angle);
  RadialCutCorners(xy, cos, sin, invert, corner);
  RadialCutCorners(uv, cos, sin, invert, corner);
  return true;
}

// Quads covering [x0, x1] x [y0, y1] with tiles of the given size, the last ones cut short (their
// texture rectangle cut with them).
void Tile(VertexHelper& helper, float x0, float x1, float y0, float y1, float tileW, float tileH, UVRect uv,
          Color32 color) {
  if (x1 <= x0 || y1 <= y0) return;
  // Written as a negated test so that NaN is caught as well as zero and negative sizes. The region
  // then gets a single tile along that axis, which keeps the divisions and loop steps below valid.
  if (!(tileW > 0)) tileW = x1 - x0;
  if (!(tileH > 0)) tileH = y1 - y0;
  // Too many tiles: larger ones, as many as allowed.
  const double count = std::ceil((x1 - x0) / tileW) * std::ceil((y1 - y0) / tileH);
  if (count > kMaxTileQuads) {
    const float grow = static_cast<float>(std::sqrt(count / kMaxTileQuads)) * 1.01f;
    tileW *= grow;
    tileH *= grow;
  }
  // The small margin stops rounding in the repeated addition from adding a sliver of a tile at the
  // far edge.
  for (float y = y0; y < y1 - 1e-4f; y += tileH) {
    const float yEnd = std::min(y + tileH, y1);
    const float vEnd = Lerp(uv.y0, uv.y1, (yEnd - y) / tileH);
    for (float x = x0; x < x1 - 1e-4f; x += tileW) {
      const float xEnd = std::min(x + tileW, x1);
      // A region 25 wide with tiles of 10 gets tiles of 10, 10 and 5. The last one stops at half
      // of the texture range, so it is cut off and not squeezed.
      const float uEnd = Lerp(uv.x0, uv.x1, (xEnd - x) / tileW);
      AddQuad(helper, {x, y}, {xEnd, yEnd}, color, {uv.x0, uv.y0}, {uEnd, vEnd});
    }
  }
}

}  // namespace

// The copy shares the sprites with the source. The Graphic part does not copy the mesh, so the
// copy builds its own.
Image::Image(const Image& other)
    : Graphic(other),
      sprite_(other.sprite_),
      overrideSprite_(other.overrideSprite_),
      type_(other.type_),
      preserveAspect_(other.preserveAspect_),
      fillCenter_(other.fillCenter_),
      fillMethod_(other.fillMethod_),
      fillAmount_(other.fillAmount_),
      fillClockwise_(other.fillClockwise_),
      fillOrigin_(other.fillOrigin_),
      alphaHitThreshold_(other.alphaHitThreshold_),
      pixelsPerUnitMultiplier_(other.pixelsPerUnitMultiplier_) {}

namespace {
// Gets an owning pointer from a raw one. A null or destroyed sprite gives null, which the setters
// store as no sprite.
std::shared_ptr<Sprite> Hold(Sprite* sprite) {
  return IsAlive(sprite) ? std::static_pointer_cast<Sprite>(sprite->weak_from_this().lock()) : nullptr;
}
}  // namespace

// A destroyed sprite can still be held by the pointer, so it is reported as null here and callers
// need only the null check.
Sprite* Image::GetSprite() const {
  return IsAlive(sprite_) ? sprite_.get() : nullptr;
}

void Image::SetSprite(Sprite* sprite) {
  std::shared_ptr<Sprite> next = Hold(sprite);
  if (next == sprite_) return;
  sprite_ = std::move(next);
  // The sprite decides both the texture and the texture coordinates, so material and vertices are
  // both marked.
  SetAllDirty();
  LayoutMarks::Mark(GetTransform());  // the preferred size is the sprite's
}

Sprite* Image::GetOverrideSprite() const {
  return IsAlive(overrideSprite_) ? overrideSprite_.get() : nullptr;
}

void Image::SetOverrideSprite(Sprite* sprite) {
  std::shared_ptr<Sprite> next = Hold(sprite);
  if (next == overrideSprite_) return;
  overrideSprite_ = std::move(next);
  SetAllDirty();
  LayoutMarks::Mark(GetTransform());
}

// Once the override is cleared or destroyed, the image's own sprite shows again without a further
// call.
Sprite* Image::GetActiveSprite() const {
  Sprite* active = GetOverrideSprite();
  return active != nullptr ? active : GetSprite();
}

namespace {
// Shared by the setters that affect only the shape of the mesh. The preferred size does not depend
// on these fields, so no layout mark is needed, and setting an equal value costs no rebuild.
template <class T>
void Change(Image& image, T& field, T value) {
  if (field == value) return;
  field = value;
  image.SetVerticesDirty();
}
}  // namespace

void Image::SetType(Type type) {
  Change(*this, type_, type);
}
void Image::SetPreserveAspect(bool value) {
  Change(*this, preserveAspect_, value);
}
void Image::SetFillCenter(bool value) {
  Change(*this, fillCenter_, value);
}
void Image::SetFillMethod(FillMethod method) {
  Change(*this, fillMethod_, method);
}
void Image::SetFillAmount(float amount) {
  // Keeps the amount in 0 to 1, so 1.5 becomes 1. NaN and both infinities become 0, and a stored
  // NaN would also never compare equal in Change.
  Change(*this, fillAmount_, std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f);
}
void Image::SetFillClockwise(bool value) {
  Change(*this, fillClockwise_, value);
}
void Image::SetFillOrigin(int origin) {
  // The 90 degree fill uses this value directly as a corner index into four-element arrays, so it
  // must stay within 0 to 3.
  Change(*this, fillOrigin_, std::clamp(origin, 0, 3));
}
void Image::SetPixelsPerUnitMultiplier(float value) {
  // The value is used as a divisor for border and tile sizes, so it is kept finite and at least
  // 0.01.
  Change(*this, pixelsPerUnitMultiplier_, value > 0.01f && std::isfinite(value) ? value : 0.01f);
}

bool Image::HasBorder() const {
  const Sprite* sprite = GetActiveSprite();
  if (sprite == nullptr) return false;
  const Vector4 b = sprite->GetBorder();
  return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

// Gives sprite pixels per canvas unit. A sprite at 200 on a canvas with reference 100 gives 2, so
// 64 pixels cover 32 units. The result is always positive and finite, falling back to 1, so
// callers divide by it without a check.
float Image::GetPixelsPerUnit() const {
  const Sprite* sprite = GetActiveSprite();
  const float spritePixels = sprite != nullptr ? sprite->GetPixelsPerUnit() : 100.0f;
  const Canvas* canvas = GetCanvas();
  const float reference = canvas != nullptr ? canvas->GetReferencePixelsPerUnit() : 100.0f;
  const float ppu = reference > 0 ? spritePixels / reference : 1.0f;
  return ppu > 0 && std::isfinite(ppu) ? ppu : 1.0f;
}

void Image::SetNativeSize() {
  const Sprite* sprite = GetActiveSprite();
  RectTransform* rect = GetRectTransform();
  if (sprite == nullptr || rect == nullptr) return;
  const Vector2 size = sprite->GetNativeSize() / GetPixelsPerUnit();
  // The anchors are brought together so that the size delta alone sets the size, independent of
  // the parent's.
  rect->SetAnchorMax(rect->GetAnchorMin());
  rect->SetSizeDelta(size);
  SetAllDirty();
}

// Zero without a sprite. The pixels per unit multiplier is left out on purpose of the formula: it
// changes borders and tiles, not the preferred size.
float Image::GetPreferredWidth() const {
  const Sprite* sprite = GetActiveSprite();
  return sprite != nullptr ? sprite->GetNativeSize().x / GetPixelsPerUnit() : 0.0f;
}

float Image::GetPreferredHeight() const {
  const Sprite* sprite = GetActiveSprite();
  return sprite != nullptr ? sprite->GetNativeSize().y / GetPixelsPerUnit() : 0.0f;
}

Texture* Image::GetMainTexture() const {
  if (const Sprite* sprite = GetActiveSprite()) {
    if (Texture2D* texture = sprite->GetTexture()) return texture;
  }
  // Reached without a sprite, and also when the sprite has no texture.
  return Graphic::GetMainTexture();
}

// The rectangle that simple and filled images cover. Without aspect keeping, or with an empty
// sprite or rectangle, it is the full rectangle, which also avoids dividing by zero.
Rect Image::DrawingRect() const {
  Rect r = GetPixelAdjustedRect();
  const Sprite* sprite = GetActiveSprite();
  if (!preserveAspect_ || sprite == nullptr) return r;
  const Vector2 size = sprite->GetNativeSize();
  if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = size.x / size.y;
  const float rectRatio = r.width / r.height;
  const RectTransform* transform = GetRectTransform();
  const Vector2 pivot = transform != nullptr ? transform->GetPivot() : Vector2{0.5f, 0.5f};
  // The sprite is relatively wider, so the width stays and the height shrinks. A 200 by 100 sprite
  // in a 100 by 100 rectangle becomes 50 high, and with pivot 0.5 the spare 50 moves it up by 25.
  if (spriteRatio > rectRatio) {
    const float height = r.width / spriteRatio;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  } else {
    const float width = r.height * spriteRatio;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  }
  return r;
}

void Image::OnPopulateMesh(VertexHelper& helper) {
  helper.Clear();
  // Without a sprite the image is a plain coloured quad. The sliced and tiled generators use the
  // sprite without a null check, so they may only be reached past this point.
  if (GetActiveSprite() == nullptr) {
    Graphic::OnPopulateMesh(helper);
    return;
  }
  switch (type_) {
    case Type::Simple:
      GenerateSimple(helper);
      break;
    case Type::Sliced:
      // With no border there is nothing to slice, and the simple path also applies aspect keeping,
      // which slicing does not.
      HasBorder() ? GenerateSliced(helper) : GenerateSimple(helper);
      break;
    case Type::Tiled:
      GenerateTiled(helper);
      break;
    case Type::Filled:
      GenerateFilled(helper);
      break;
  }
}

void Image::GenerateSimple(VertexHelper& helper) const {
  UVRect outer;
  UVRect inner;
  SpriteUVs(GetActiveSprite(), outer, inner);
  const Rect r = DrawingRect();
  AddQuad(helper, r.Min(), r.Max(), ToColor32(GetColor()), {outer.x0, outer.y0}, {outer.x1, outer.y1});
}

namespace {

// The border in canvas units, shrunk evenly where the rectangle is smaller than both borders.
Vector4 AdjustedBorder(Vector4 border, const Rect& rect) {
  // Pairs the sides by axis: x and z are left and right, y and w are bottom and top. The result
  // goes back in the same order.
  const float sides[2][2] = {{border.x, border.z}, {border.y, border.w}};
  const float size[2] = {rect.width, rect.height};
  float out[2][2];
  for (int axis = 0; axis < 2; ++axis) {
    const float total = sides[axis][0] + sides[axis][1];
    // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, so the inner lines meet
    // and do not cross. The axes are scaled independently.
    const float scale = total > size[axis] && total > 0 ? size[axis] / total : 1.0f;
    out[axis][0] = sides[axis][0] * scale;
    out[axis][1] = sides[axis][1] * scale;
  }
  return {out[0][0], out[1][0], out[0][1], out[1][1]};
}

}  // namespace

// Cuts the rectangle into a 3 by 3 grid whose corners keep their size while the edges and centre
// stretch. Needs an active sprite.
void Image::GenerateSliced(VertexHelper& helper) const {
  const Sprite* sprite = GetActiveSprite();
  UVRect outer;
  UVRect inner;
  SpriteUVs(sprite, outer, inner);
  const Rect r = GetPixelAdjustedRect();
  // A larger value makes the border thinner: 20 pixels at 2 per unit take up 10 units.
  const float ppu = GetPixelsPerUnit() * pixelsPerUnitMultiplier_;
  const Vector4 raw = sprite->GetBorder();
  const Vector4 b = AdjustedBorder({raw.x / ppu, raw.y / ppu, raw.z / ppu, raw.w / ppu}, r);
  const float xs[4] = {r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
  // Each texture line belongs to the position line with the same index, so cell x runs from xs[x]
  // to xs[x + 1] and from us[x] to us[x + 1].
  const float us[4] = {outer.x0, inner.x0, inner.x1, outer.x1};
  const float vs[4] = {outer.y0, inner.y0, inner.y1, outer.y1};
  const Color32 color = ToColor32(GetColor());
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter_ && x == 1 && y == 1) continue;
      AddQuad(helper, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
    }
  }
}

void Image::GenerateTiled(VertexHelper& helper) const {
  const Sprite* sprite = GetActiveSprite();
  UVRect outer;
  UVRect inner;
  SpriteUVs(sprite, outer, inner);
  const Rect r = GetPixelAdjustedRect();
  const float ppu = GetPixelsPerUnit() * pixelsPerUnitMultiplier_;
  const Vector4 raw = sprite->GetBorder();
  const Vector2 native = sprite->GetNativeSize();
  const Color32 color = ToColor32(GetColor());
  // One tile is the sprite without its border, in canvas units. If the borders use up the whole
  // sprite this is zero or less, and Tile then stretches a single tile instead.
  const float tileW = (native.x - raw.x - raw.z) / ppu;
  const float tileH = (native.y - raw.y - raw.w) / ppu;
  if (!HasBorder()) {
    // No border means the whole sprite repeats, so the outer texture rectangle is used.
    Tile(helper, r.XMin(), r.XMax(), r.YMin(), r.YMax(), tileW, tileH, outer, color);
    return;
  }
  const Vector4 b = AdjustedBorder({raw.x / ppu, raw.y / ppu, raw.z / ppu, raw.w / ppu}, r);
  const float xs[4] = {r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
  const float us[4] = {outer.x0, inner.x0, inner.x1, outer.x1};
  const float vs[4] = {outer.y0, inner.y0, inner.y1, outer.y1};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter_ && x == 1 && y == 1) continue;
      // The middle row and column repeat; corners are drawn once.
      const float w = x == 1 ? tileW : xs[x + 1] - xs[x];
      // A cell that does not repeat along an axis passes its own size there, which gives exactly
      // one tile. The left edge is thus one border wide and repeats only upwards.
      const float h = y == 1 ? tileH : ys[y + 1] - ys[y];
      Tile(helper, xs[x], xs[x + 1], ys[y], ys[y + 1], w, h, {us[x], vs[y], us[x + 1], vs[y + 1]}, color);
    }
  }
}

void Image::GenerateFilled(VertexHelper& helper) const {
  if (fillAmount_ < 0.001f) return;
  UVRect outer;
  UVRect inner;
  SpriteUVs(GetActiveSprite(), outer, inner);
  Rect r = DrawingRect();
  float x0 = r.XMin(), y0 = r.YMin(), x1 = r.XMax(), y1 = r.YMax();
  float u0 = outer.x0, v0 = outer.y0, u1 = outer.x1, v1 = outer.y1;
  const Color32 color = ToColor32(GetColor());
  if (fillMethod_ == FillMethod::Horizontal) {
    // The texture range shrinks by the same share as the rectangle, so the picture is uncovered
    // and not squeezed. For x from 0 to 100, amount 0.25 and origin 1, the quad runs from 75 to
    // 100 with the last quarter of the texture.
    const float fill = (u1 - u0) * fillAmount_;
    if (fillOrigin_ == 1) {
      x0 = x1 - (x1 - x0) * fillAmount_;
      u0 = u1 - fill;
    } else {
      x1 = x0 + (x1 - x0) * fillAmount_;
      u1 = u0 + fill;
    }
  } else if (fillMethod_ == FillMethod::Vertical) {
    const float fill = (v1 - v0) * fillAmount_;
    if (fillOrigin_ == 1) {
      y0 = y1 - (y1 - y0) * fillAmount_;
      v0 = v1 - fill;
    } else {
      y1 = y0 + (y1 - y0) * fillAmount_;
      v1 = v0 + fill;
    }
  }
  std::array<Vector2, 4> xy = {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}};
  std::array<Vector2, 4> uv = {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}};
  const bool radial = fillMethod_ == FillMethod::Radial90 || fillMethod_ == FillMethod::Radial180 ||
                      fillMethod_ == FillMethod::Radial360;
  // A full radial fill is the plain quad, so no cutting is needed.
  if (!radial || fillAmount_ >= 1) {
    AddQuad(helper, xy, color, uv);
    return;
  }
  // Resets both corner arrays to a part of the full rectangle, given in fractions. RadialCut
  // changes the arrays in place, so each half or quarter has to start from fresh corners.
  auto part = [&](float fx0, float fx1, float fy0, float fy1) {
    xy = {Vector2{Lerp(x0, x1, fx0), Lerp(y0, y1, fy0)}, Vector2{Lerp(x0, x1, fx0), Lerp(y0, y1, fy1)},
          Vector2{Lerp(x0, x1, fx1), Lerp(y0, y1, fy1)}, Vector2{Lerp(x0, x1, fx1), Lerp(y0, y1, fy0)}};
    uv = {Vector2{Lerp(u0, u1, fx0), Lerp(v0, v1, fy0)}, Vector2{Lerp(u0, u1, fx0), Lerp(v0, v1, fy1)},
          Vector2{Lerp(u0, u1, fx1), Lerp(v0, v1, fy1)}, Vector2{Lerp(u0, u1, fx1), Lerp(v0, v1, fy0)}};
  };
  if (fillMethod_ == FillMethod::Radial90) {
    if (RadialCut(xy, uv, fillAmount_, fillClockwise_, fillOrigin_)) AddQuad(helper, xy, color, uv);
  } else if (fillMethod_ == FillMethod::Radial180) {
    for (int side = 0; side < 2; ++side) {
      if (fillOrigin_ == 0 || fillOrigin_ == 2) {
        part(side == 0 ? 0.0f : 0.5f, side == 0 ? 0.5f : 1.0f, 0, 1);
      } else {
        part(0, 1, side == 0 ? 0.5f : 0.0f, side == 0 ? 1.0f : 0.5f);
      }
      // Twice the amount is shared between the halves, one filling up before the other starts. At
      // 0.75 clockwise the values are 1.5 and 0.5, so side 0 is full after clamping and side 1 is
      // half cut.
      const float value = fillClockwise_ ? fillAmount_ * 2 - static_cast<float>(side)
                                         : fillAmount_ * 2 - static_cast<float>(1 - side);
      if (RadialCut(xy, uv, std::clamp(value, 0.0f, 1.0f), fillClockwise_, (side + fillOrigin_ + 3) % 4)) {
        AddQuad(helper, xy, color, uv);
      }
    }
  } else {
    for (int corner = 0; corner < 4; ++corner) {
      const float fx0 = corner < 2 ? 0.0f : 0.5f;
      const float fy0 = corner == 0 || corner == 3 ? 0.0f : 0.5f;
      part(fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
      // Each quarter takes a quarter of the amount in turn. At 0.375 clockwise with origin 0 the
      // values are 1.5, 0.5, -0.5 and -1.5: the bottom-left quarter is full, the top-left half
      // cut, and the other two are skipped.
      const float value = fillClockwise_
                              ? fillAmount_ * 4 - static_cast<float>((corner + fillOrigin_) % 4)
                              : fillAmount_ * 4 - static_cast<float>(3 - ((corner + fillOrigin_) % 4));
      // The corner opposite a quarter's outer corner is the centre of the rectangle, so all four
      // cuts turn around that point.
      if (RadialCut(xy, uv, std::clamp(value, 0.0f, 1.0f), fillClockwise_, (corner + 2) % 4)) {
        AddQuad(helper, xy, color, uv);
      }
    }
  }
}

// Accepts a point when the sprite's texel under it is opaque enough. A threshold of zero or less
// accepts all points and one above 1 accepts none. With no sprite, texture or rectangle transform
// there is nothing to test, and the point counts as a hit.
bool Image::IsRaycastLocationValid(Vector2 screenPoint, const ScreenCamera* camera) const {
  if (alphaHitThreshold_ <= 0) return true;
  if (alphaHitThreshold_ > 1) return false;
  const Sprite* sprite = GetActiveSprite();
  const RectTransform* rect = GetRectTransform();
  if (sprite == nullptr || rect == nullptr) return true;
  const Texture2D* texture = sprite->GetTexture();
  if (texture == nullptr) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera, local))
    return false;
  const Rect r = DrawingRect();
  // An empty rectangle cannot be hit, and the divisions below need a size above zero.
  if (r.width <= 0 || r.height <= 0) return false;
  // Where in the sprite's pixels the point falls (sliced images map through their border).
  const Rect sr = sprite->GetTextureRect();
  float px = (local.x - r.x) / r.width;
  float py = (local.y - r.y) / r.height;
  if ((type_ == Type::Sliced || type_ == Type::Tiled) && HasBorder()) {
    const float ppu = GetPixelsPerUnit() * pixelsPerUnitMultiplier_;
    const Vector4 raw = sprite->GetBorder();
    const Vector4 b = AdjustedBorder({raw.x / ppu, raw.y / ppu, raw.z / ppu, raw.w / ppu}, r);
    auto map = [](float p, float size, float lo, float hi, float pixels, float pxLo, float pxHi) {
      // p in [0, size]: border zones map one to one, the middle stretches.
      if (p < lo) return lo > 0 ? p / lo * pxLo : 0.0f;
      // Measured back from the far edge. With size 100, borders of 10 units and 10 pixels and a 40
      // pixel sprite, p = 95 gives 40 - 5 / 10 * 10 = 35, while p = 50 lies in the middle and
      // gives 10 + 40 / 80 * 20 = 20.
      if (p > size - hi) return pixels - (hi > 0 ? (size - p) / hi * pxHi : 0.0f);
      const float middle = size - lo - hi;
      return pxLo + (middle > 0 ? (p - lo) / middle : 0.0f) * (pixels - pxLo - pxHi);
    };
    // The mapping works in pixels, so the result is divided by the sprite's size to be a fraction
    // again, as in the case without a border.
    px = map(local.x - r.x, r.width, b.x, b.z, sr.width, raw.x, raw.z) / sr.width;
    py = map(local.y - r.y, r.height, b.y, b.w, sr.height, raw.y, raw.w) / sr.height;
  }
  // A point right on the far edge gives one column too many, such as 64 in a texture 64 wide, and
  // is clamped to 63.
  const int tx = std::clamp(static_cast<int>(std::floor(sr.x + px * sr.width)), 0, texture->GetWidth() - 1);
  const int ty = std::clamp(static_cast<int>(std::floor(sr.y + py * sr.height)), 0, texture->GetHeight() - 1);
  const std::span<const Color32> texels = texture->GetTexels();
  const std::size_t index = static_cast<std::size_t>(ty) * static_cast<std::size_t>(texture->GetWidth()) +
                            static_cast<std::size_t>(tx);
  // Texels that are not available count as a hit, so such an image still reacts to the pointer.
  if (index >= texels.size()) return true;
  // The byte is scaled to 0 to 1 before comparing, so alpha 128 gives about 0.502 and passes a
  // threshold of 0.5.
  return static_cast<float>(texels[index].a) / 255.0f >= alphaHitThreshold_;
}

void Image::DumpFields(nlohmann::json& fields) const {
  Graphic::DumpFields(fields);
  // Reports the image's own sprite, even while an override is showing.
  const Sprite* sprite = GetSprite();
  fields["sprite"] = sprite != nullptr ? sprite->GetName() : "";
  fields["type"] = static_cast<int>(type_);
  fields["fillMethod"] = static_cast<int>(fillMethod_);
  fields["fillAmount"] = fillAmount_;
  fields["fillOrigin"] = fillOrigin_;
  fields["preserveAspect"] = preserveAspect_;
  fields["alphaHitTestMinimumThreshold"] = alphaHitThreshold_;
}

}  // namespace engine::UI
