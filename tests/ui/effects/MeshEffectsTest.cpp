// The outline-and-shadow effect: six copies of the stream in order, alpha rules, distance holding
// and which writes re-dirty the graphic.
#include <vector>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/OrvaneOutlineShadowEffect.h"

namespace {

using club::OrvaneOutlineShadowEffect;
using engine::UI::UIVertex;

// Reads a graphic's finished mesh as a flat triangle list, where a quad takes six vertices, so the
// effect's copies can be found by index: the shadow at 0, the four outline copies from 6 and the
// untouched original at 30. The tests rebuild the canvas before reading, since a setter only marks
// the graphic dirty.
class OutlineShadowTest : public ui_components_test::UiComponentsTest {
 protected:
  static std::vector<UIVertex> Stream(const engine::UI::Graphic& graphic) {
    engine::UI::VertexHelper helper(graphic.GetMesh());
    std::vector<UIVertex> stream;
    helper.GetUIVertexStream(stream);
    return stream;
  }
};

TEST_F(OutlineShadowTest, OneCharacterBecomesSixCopiesTheLastUnchanged) {
  // An identical text without the effect supplies the reference positions, so the test does not
  // depend on glyph metrics.
  auto* plain = ui_test::MakeUi<engine::UI::Text>("Plain", canvas->GetGameObject(), {0, 0, 100, 40});
  plain->SetText("A");
  auto* text = ui_test::MakeUi<engine::UI::Text>("A", canvas->GetGameObject(), {0, 0, 100, 40});
  text->SetText("A");
  auto* effect = text->GetGameObject()->AddComponent<OrvaneOutlineShadowEffect>();
  effect->SetOutlineEffectDistance({2, -3});
  engine::UI::Canvas::ForceUpdateCanvases();
  const std::vector<UIVertex> original = Stream(*plain);
  const std::vector<UIVertex> stream = Stream(*text);
  ASSERT_EQ(original.size(), 6u);
  ASSERT_EQ(stream.size(), 36u);
  // The shadow comes first, at its default distance of (1, -1). The outline follows with every
  // sign combination of (2, -3).
  const float offsets[5][2] = {{1, -1}, {2, -3}, {2, 3}, {-2, -3}, {-2, 3}};
  for (std::size_t copy = 0; copy < 5; ++copy) {
    for (std::size_t i = 0; i < 6; ++i) {
      const UIVertex& v = stream[copy * 6 + i];
      EXPECT_FLOAT_EQ(v.position.x, original[i].position.x + offsets[copy][0]) << copy;
      EXPECT_FLOAT_EQ(v.position.y, original[i].position.y + offsets[copy][1]) << copy;
      EXPECT_EQ(v.color.r, 0);
    }
  }
  // The original has to come last in the stream, because later triangles are drawn over earlier
  // ones.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(stream[30 + i].position, original[i].position);
    EXPECT_EQ(stream[30 + i].color, original[i].color);
  }
}

TEST_F(OutlineShadowTest, AlphaScalesWithTheVertexOnlyWhenAsked) {
  auto* image = ui_test::MakeUi<engine::UI::Image>("I", canvas->GetGameObject(), {0, 0, 10, 10});
  image->SetColor({1, 1, 1, 128.0f / 255});
  auto* effect = image->GetGameObject()->AddComponent<OrvaneOutlineShadowEffect>();
  engine::UI::Canvas::ForceUpdateCanvases();
  // Both alphas are 128 as bytes, the image's and the effect's default of one half, so the product
  // is 64.25 before truncation.
  EXPECT_EQ(Stream(*image).at(0).color.a, 64);  // 128 x 128 / 255, truncated
  effect->SetShadowUseGraphicAlpha(false);
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Stream(*image).at(0).color.a, 128);  // 0.5 rounds to 128
  EXPECT_EQ(Stream(*image).at(6).color.a, 64);   // the outline still scales
}

TEST_F(OutlineShadowTest, DistancesAreHeldAndOnlyRealChangesReDirty) {
  auto* image = ui_test::MakeUi<engine::UI::Image>("I", canvas->GetGameObject(), {0, 0, 10, 10});
  auto* effect = image->GetGameObject()->AddComponent<OrvaneOutlineShadowEffect>();
  effect->SetShadowEffectDistance({1000, -1000});
  EXPECT_EQ(effect->GetShadowEffectDistance(), engine::Vector2(600, -600));
  engine::UI::Canvas::ForceUpdateCanvases();
  effect->SetShadowEffectDistance({600, -600});
  // Both distances equal what is already stored, the outline's being its default, so neither write
  // may cause a rebuild.
  effect->SetOutlineEffectDistance({1, -1});
  EXPECT_FALSE(image->IsVerticesDirty());
  // Colours are not compared first: writing back the same colour still marks the graphic.
  effect->SetOutlineEffectColor(effect->GetOutlineEffectColor());
  EXPECT_TRUE(image->IsVerticesDirty());
  // An empty mesh stays empty.
  image->SetColor({1, 1, 1, 1});
  engine::UI::VertexHelper empty;
  effect->ModifyMesh(empty);
  EXPECT_EQ(empty.GetCurrentVertCount(), 0);
}

}  // namespace
