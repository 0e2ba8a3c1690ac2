/*
 * Turns a string into textured quads, one per character that has an atlas region. SetContent
 * stores the text and marks the vertices dirty; OnPopulateMesh converts it to UTF-16, finds the
 * regions through regionMap and the atlas, measures the line, then walks the regions again and
 * places them through DrawRegion. Measuring comes first because the shrink factor and the start
 * position both depend on the full width.
 */
#include "ui/skeleton/SpineFontComponent.h"

#include <algorithm>

#include "platform/engine/Utf8.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Texture.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/AtlasAsset.h"

namespace club {

using engine::Vector2;
using engine::UI::UIVertex;

SpineFontComponent::SpineFontComponent() : regionMap(std::make_shared<RegionList>()) {}

// A null map stays null in the copy, and the atlas asset is shared with the original.
SpineFontComponent::SpineFontComponent(const SpineFontComponent& other)
    : engine::UI::MaskableGraphic(other),
      atlasAsset(other.atlasAsset),
      regionMap(other.regionMap ? std::make_shared<RegionList>(*other.regionMap) : nullptr),
      alignment(other.alignment),
      space(other.space),
      fontScale(other.fontScale),
      bestFit(other.bestFit),
      bestFitMax(other.bestFitMax),
      str(other.str) {}

void SpineFontComponent::SetContent(std::optional<std::string> text) {
  str = std::move(text);
  SetVerticesDirty();
}

const std::string* SpineFontComponent::GetRegionName(char16_t c) const {
  if (!regionMap) return nullptr;
  for (const CharRegion& entry : regionMap->items) {
    // The pointer leads into the list's own entry, so it must not be kept across changes to the
    // list.
    if (entry.c == c) return &entry.region;
  }
  return nullptr;
}

const skeleton::AtlasRegion* SpineFontComponent::RegionOf(char16_t c) const {
  if (!engine::IsAlive(atlasAsset) || !atlasAsset->GetAtlas()) return nullptr;
  const std::string* name = GetRegionName(c);
  return name == nullptr ? nullptr : atlasAsset->GetAtlas()->FindRegion(*name);
}

engine::Texture* SpineFontComponent::GetMainTexture() const {
  if (engine::IsAlive(atlasAsset)) {
    const std::vector<engine::Material*> materials = atlasAsset->GetMaterials();
    if (!materials.empty()) {
      if (engine::Texture* texture = materials.front()->GetMainTexture(); engine::IsAlive(texture)) return texture;
    }
  }
  return engine::UI::Graphic::GetMainTexture();
}

engine::Texture* SpineFontComponent::GetAtlasTexture() const {
  if (!engine::IsAlive(atlasAsset)) throw engine::NullReferenceError("SpineFontComponent: the atlas asset is null");
  return atlasAsset->GetMainTexture();
}

void SpineFontComponent::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  helper.Clear();
  if (!str || str->empty()) return;
  if (bestFit) fontScale = std::min(fontScale, bestFitMax);
  // Lookup works on UTF-16 units: a character beyond U+FFFF becomes two surrogates, which are
  // looked up separately.
  const std::u16string units = engine::Utf8ToUtf16(*str);
  std::vector<const skeleton::AtlasRegion*> regions;
  regions.reserve(units.size());
  float total = 0;
  for (char16_t c : units) {
    const skeleton::AtlasRegion* region = RegionOf(c);
    if (region == nullptr) continue;
    // The gap goes before every drawn glyph but the first, so skipped characters leave no gap.
    // With fontScale 1, space.x 4 and regions 10 and 20 wide, total is 20 + 4 + 40 = 64.
    if (!regions.empty()) total += space.x * fontScale;
    total += fontScale * static_cast<float>(region->width) * 2;
    regions.push_back(region);
  }
  float scale = fontScale;
  float factor = 1;
  const float width = GetRectTransform() != nullptr ? GetRectTransform()->GetSizeDelta().x : 0.0f;
  // Glyphs and gaps shrink by the same factor, so the line fits exactly: 64 in a width of 32 gives
  // factor 0.5. Without a rect transform the width counts as 0.
  if (bestFit && total > width) {
    factor = width / total;
    scale *= factor;
  }
  float x = 0;
  // TextAnchor values run left, centre, right within each row, so the remainder is the column and
  // the row is ignored. For a drawn width of 32, x starts at 0, -16 or -32.
  const int column = static_cast<int>(alignment) % 3;
  if (column == 1) x = -total * 0.5f * factor;
  if (column == 2) x = -total * factor;
  for (const skeleton::AtlasRegion* region : regions) {
    const float half = scale * static_cast<float>(region->width);
    // DrawRegion wants the centre, so x advances half a glyph before the call and half a glyph
    // plus the gap after it. In the shrunk example, left-aligned, the centres are 5 and 22 and the
    // last glyph ends at 32.
    x += half;
    DrawRegion(helper, *region, {x, 0}, scale);
    x += half + scale * space.x;
  }
}

void SpineFontComponent::DrawRegion(engine::UI::VertexHelper& helper, const skeleton::AtlasRegion& region,
                                    Vector2 centre, float scale) const {
  const float hw = static_cast<float>(region.width) * scale;
  const float hh = static_cast<float>(region.height) * scale;
  const engine::Color32 color = engine::ToColor32(GetColor());
  const int n = helper.GetCurrentVertCount();
  // The atlas counts v from the page's top, meshes from its bottom: A is the packed rectangle's
  // top-left corner, B its bottom-right one.
  const float uA = region.u;
  const float vA = 1 - region.v;
  const float uB = region.u2;
  const float vB = 1 - region.v2;
  // Lower-left, lower-right, upper-right, upper-left by rotation.
  Vector2 corners[4];
  // Each quarter turn starts the same cycle of rectangle corners one step later, which turns the
  // packed picture upright again.
  switch (region.rotation) {
    case 0: corners[0] = {uA, vB}, corners[1] = {uB, vB}, corners[2] = {uB, vA}, corners[3] = {uA, vA}; break;
    case 90: corners[0] = {uB, vB}, corners[1] = {uB, vA}, corners[2] = {uA, vA}, corners[3] = {uA, vB}; break;
    case 180: corners[0] = {uB, vA}, corners[1] = {uA, vA}, corners[2] = {uA, vB}, corners[3] = {uB, vB}; break;
    case 270: corners[0] = {uA, vA}, corners[1] = {uA, vB}, corners[2] = {uB, vB}, corners[3] = {uB, vA}; break;
    default: break;  // the atlas refuses other turns; every corner samples (0, 0)
  }
  const Vector2 positions[4] = {{centre.x - hw, centre.y - hh}, {centre.x + hw, centre.y - hh},
                                {centre.x + hw, centre.y + hh}, {centre.x - hw, centre.y + hh}};
  // The triangles share corners 0 and 2, which are added twice. Indices count from n, taken before
  // the first vertex was added: a second glyph has n = 6 and uses 6 to 11.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int corner : order) {
    UIVertex v;
    v.position = {positions[corner].x, positions[corner].y, 0};
    v.color = color;
    v.uv0 = engine::Vector4(corners[corner]);
    helper.AddVert(v);
  }
  helper.AddTriangle(n, n + 1, n + 2);
  helper.AddTriangle(n + 3, n + 4, n + 5);
}

}  // namespace club
