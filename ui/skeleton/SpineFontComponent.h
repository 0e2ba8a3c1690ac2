#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/bridge/Containers.h"
#include "platform/engine/ui/MaskableGraphic.h"
#include "platform/engine/ui/text/TextGenerator.h"

namespace skeleton {
class AtlasAsset;
struct AtlasRegion;
}  // namespace skeleton

namespace club {

// Which atlas region draws a character.
struct CharRegion {
  char16_t c = 0;
  std::string region;
};

// A one-line text drawn with picture glyphs from the regions of a skeletal-animation atlas: every
// glyph is a box twice its region's pixel size times the scale, the line centred vertically on the
// pivot and placed horizontally by the anchor's column, optionally shrunk to the object's width.
// Characters without a mapped region, regions missing from the atlas, or no atlas at all are left
// out of the line.
class SpineFontComponent : public engine::UI::MaskableGraphic {
 public:
  using RegionList = bridge::HostList<CharRegion>;

  SpineFontComponent();
  // Copies take their own copy of the character map.
  SpineFontComponent(const SpineFontComponent& other);

  std::shared_ptr<skeleton::AtlasAsset> atlasAsset;
  // Shared with the scripts that read it; null draws nothing.
  std::shared_ptr<RegionList> regionMap;
  engine::UI::TextAnchor alignment = engine::UI::TextAnchor::UpperLeft;
  engine::Vector2 space;  // x: gap between glyphs before scaling
  float fontScale = 1;
  bool bestFit = false;
  float bestFitMax = 1;
  // Null and empty draw nothing.
  std::optional<std::string> str;

  const std::optional<std::string>& GetContent() const { return str; }
  // Stores the text and redraws.
  void SetContent(std::optional<std::string> text);

  // The region name of the first entry for the character; null when none.
  const std::string* GetRegionName(char16_t c) const;
  // Adds one glyph of the region centred on `centre` (two triangles, six vertices).
  void DrawRegion(engine::UI::VertexHelper& helper, const skeleton::AtlasRegion& region, engine::Vector2 centre,
                  float scale) const;

  // The main texture of the atlas's first material; the graphic's usual texture without one.
  engine::Texture* GetMainTexture() const override;
  // The same for callers that must know: throws engine::NullReferenceError without an atlas or
  // without a material on it.
  engine::Texture* GetAtlasTexture() const;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;

 private:
  // The atlas region drawing the character; null when it has none.
  const skeleton::AtlasRegion* RegionOf(char16_t c) const;
};

}  // namespace club
