// Text drawn from skeletal-atlas regions: widths and gaps, the anchor's column, best fit, rotated
// regions against the atlas's top-down page, and characters that cannot be drawn.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/AtlasAsset.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/skeleton/SpineFontComponent.h"

namespace {

using club::SpineFontComponent;
using engine::UI::TextAnchor;
using engine::UI::UIVertex;

constexpr const char* kAtlas = R"({"pages": [{"name": "digits.png", "width": 128, "height": 64, "regions": [
  {"name": "one", "x": 0, "y": 0, "width": 20, "height": 10},
  {"name": "two", "x": 20, "y": 0, "width": 30, "height": 10},
  {"name": "turned", "x": 60, "y": 0, "width": 8, "height": 4, "rotation": 90}]}]})";

class SpineFontTest : public ui_components_test::UiComponentsTest {
 protected:
  SpineFontTest() {
    page = engine::Texture2D::New(128, 64);
    engine::Material* material = engine::Material::New(nullptr);
    material->SetMainTexture(page);
    atlas = std::make_shared<skeleton::AtlasAsset>(
        "digits", skeleton::Atlas::Parse(kAtlas),
        std::vector<std::shared_ptr<engine::Material>>{
            std::static_pointer_cast<engine::Material>(material->shared_from_this())});
    font = ui_test::MakeUi<SpineFontComponent>("Font", canvas->GetGameObject(), {0, 0, 200, 50});
    font->atlasAsset = atlas;
    font->regionMap->items = {{u'1', "one"}, {u'2', "two"}, {u'r', "turned"}, {u'x', "missing"}};
    font->space = {4, 99};
  }

  // Left and right x of each glyph (six vertices each).
  std::vector<std::pair<float, float>> Spans() {
    engine::UI::Canvas::ForceUpdateCanvases();
    std::vector<std::pair<float, float>> spans;
    const auto& v = font->GetMesh().vertices;
    EXPECT_EQ(v.size() % 6, 0u);
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) spans.emplace_back(v[i].position.x, v[i + 1].position.x);
    return spans;
  }

  engine::Texture2D* page = nullptr;
  std::shared_ptr<skeleton::AtlasAsset> atlas;
  SpineFontComponent* font = nullptr;
};

TEST_F(SpineFontTest, GlyphsAreLaidOutByTheAnchorsColumn) {
  struct Case {
    TextAnchor anchor;
    std::vector<std::pair<float, float>> spans;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, {{0, 40}, {44, 104}}},
      {TextAnchor::LowerLeft, {{0, 40}, {44, 104}}},
      {TextAnchor::MiddleCenter, {{-52, -12}, {-8, 52}}},
      {TextAnchor::UpperRight, {{-104, -64}, {-60, 0}}},
  };
  font->SetContent("12");
  for (const Case& c : cases) {
    font->alignment = c.anchor;
    font->SetVerticesDirty();
    EXPECT_EQ(Spans(), c.spans) << static_cast<int>(c.anchor);
  }
  // Boxes are twice the region's size, centred on the pivot's line; triangles 0-1-2 and 3-4-5.
  const auto& v = font->GetMesh().vertices;
  EXPECT_FLOAT_EQ(v[0].position.y, -10);
  EXPECT_FLOAT_EQ(v[2].position.y, 10);
  const auto& indices = font->GetMesh().indices;
  EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(SpineFontTest, BestFitShrinksToTheWidthAndHoldsTheScale) {
  font->SetContent("12");
  font->alignment = TextAnchor::MiddleCenter;
  font->bestFit = true;
  font->GetRectTransform()->SetSizeDelta({52, 50});
  EXPECT_EQ(Spans(), (std::vector<std::pair<float, float>>{{-26, -6}, {-4, 26}}));
  // The largest scale is stored, and stays after best fit is switched off.
  font->fontScale = 2;
  font->bestFitMax = 1.5f;
  font->GetRectTransform()->SetSizeDelta({1000, 50});
  font->SetVerticesDirty();
  Spans();
  EXPECT_FLOAT_EQ(font->fontScale, 1.5f);
  font->bestFit = false;
  font->SetVerticesDirty();
  Spans();
  EXPECT_FLOAT_EQ(font->fontScale, 1.5f);
  // A rectangle of no width draws the glyphs at no size, never NaN.
  font->bestFit = true;
  font->GetRectTransform()->SetSizeDelta({0, 50});
  for (const auto& [left, right] : Spans()) {
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FLOAT_EQ(right, 0);
  }
}

TEST_F(SpineFontTest, ATurnedRegionSamplesItsPackedCornerOnTheTopDownPage) {
  // The packed rectangle of "turned" is 4 x 8 pixels at the page's top-left region x 60..63,
  // rows 0..7 from the top; its bottom-right pixel (63, 7 from the top) is row 56 from the bottom.
  page->SetPixel(63, 64 - 1 - 7, {1, 0, 0, 1});
  font->SetContent("r");
  engine::UI::Canvas::ForceUpdateCanvases();
  const auto& v = font->GetMesh().vertices;
  ASSERT_EQ(v.size(), 6u);
  // Lower-left corner (vertices 0 and 3) samples (uB, vB).
  EXPECT_FLOAT_EQ(v[0].uv0.x, 64.0f / 128);
  EXPECT_FLOAT_EQ(v[0].uv0.y, 1 - 8.0f / 64);
  EXPECT_EQ(v[3].uv0, v[0].uv0);
  const int x = static_cast<int>(v[0].uv0.x * 128) - 1;  // the texel just inside the corner
  const int y = static_cast<int>(v[0].uv0.y * 64);
  EXPECT_EQ(page->GetPixel(x, y), (engine::Color{1, 0, 0, 1}));
  // Lower-right (uB, vA), upper-right (uA, vA), upper-left (uA, vB).
  EXPECT_EQ(v[1].uv0, (engine::Vector4{64.0f / 128, 1, 0, 0}));
  EXPECT_EQ(v[2].uv0, (engine::Vector4{60.0f / 128, 1, 0, 0}));
  EXPECT_EQ(v[5].uv0, (engine::Vector4{60.0f / 128, 1 - 8.0f / 64, 0, 0}));
  // The picture's own size (8 x 4) sets the box, not its packed size.
  EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 16);
  EXPECT_FLOAT_EQ(v[2].position.y - v[1].position.y, 8);
  EXPECT_EQ(font->GetMainTexture(), page);
}

TEST_F(SpineFontTest, UndrawableCharactersAreLeftOutAndOnlyContentRedraws) {
  font->SetContent("1x?2");  // "x" names a region the atlas lacks, "?" has no entry
  EXPECT_EQ(Spans(), (std::vector<std::pair<float, float>>{{0, 40}, {44, 104}}));
  EXPECT_EQ(*font->GetRegionName(u'x'), "missing");
  EXPECT_EQ(font->GetRegionName(u'?'), nullptr);
  // Writing the field alone waits for another reason to rebuild.
  font->str = "2";
  EXPECT_FALSE(font->IsVerticesDirty());
  EXPECT_EQ(font->GetContent(), "2");
  font->SetContent("");
  EXPECT_TRUE(Spans().empty());
  // Without an atlas nothing is drawn and the graphic's usual texture is used.
  font->atlasAsset = nullptr;
  font->SetContent("12");
  EXPECT_TRUE(Spans().empty());
  EXPECT_NE(font->GetMainTexture(), page);
}

}  // namespace
