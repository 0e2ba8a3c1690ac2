// The per-character gradient: bands per pair of keys, cuts measured from the previous cut, the
// horizontal direction, text-colour multiplication and gradients too short to band.
#include <vector>

#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/OrvaneTextGradientColorScript.h"

namespace {

using TessorLua::UI::Extension::OrvaneTextGradientColorScript;
using engine::Color32;
using engine::UI::UIVertex;
using engine::UI::VertexHelper;

// One character quad, 10 wide and 20 high: top-left, top-right, bottom-right, bottom-left.
VertexHelper Glyph(Color32 color = {255, 255, 255, 255}) {
  VertexHelper helper;
  const UIVertex quad[4] = {{{0, 20, 0}, color, {0, 1}}, {{10, 20, 0}, color, {1, 1}},
                            {{10, 0, 0}, color, {1, 0}}, {{0, 0, 0}, color, {0, 0}}};
  helper.AddUIVertexQuad(quad);
  return helper;
}

class TextGradientTest : public ui_components_test::UiComponentsTest {
 protected:
  OrvaneTextGradientColorScript* Effect(std::vector<engine::GradientColorKey> keys) {
    auto* text = ui_test::MakeUi<engine::UI::Text>("T", canvas->GetGameObject(), {0, 0, 100, 40});
    auto* effect = text->GetGameObject()->AddComponent<OrvaneTextGradientColorScript>();
    effect->gradientColor.SetKeys(std::move(keys), {});
    return effect;
  }
};

TEST_F(TextGradientTest, BandsPerKeyPairCutFromThePreviousCut) {
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
  struct Case {
    const char* what;
    std::vector<engine::GradientColorKey> keys;
    std::vector<float> cutHeights;  // y of the cuts from the top edge down
  };
  const Case cases[] = {
      {"two keys: one band", {{red, 0}, {blue, 1}}, {}},
      {"three keys: cut at the middle", {{red, 0}, {green, 0.5f}, {blue, 1}}, {10}},
      // The second cut lies 0.75 of the way from the first cut to the bottom: 0.875 of the height.
      {"four keys", {{red, 0}, {green, 0.5f}, {white, 0.75f}, {blue, 1}}, {10, 2.5f}},
  };
  for (const Case& c : cases) {
    OrvaneTextGradientColorScript* effect = Effect(c.keys);
    VertexHelper helper = Glyph();
    effect->ModifyMesh(helper);
    const std::vector<UIVertex>& v = helper.Vertices();
    ASSERT_EQ(v.size(), 6 * (c.keys.size() - 1)) << c.what;
    ASSERT_EQ(helper.GetCurrentIndexCount(), static_cast<int>(v.size())) << c.what;
    // First band starts at the top edge in key 0's colour.
    EXPECT_EQ(v[0].position, (engine::Vector3{0, 20, 0})) << c.what;
    EXPECT_EQ(v[0].color, engine::ToColor32(c.keys[0].color)) << c.what;
    EXPECT_EQ(v[1].color, engine::ToColor32(c.keys[0].color)) << c.what;
    for (std::size_t cut = 0; cut < c.cutHeights.size(); ++cut) {
      const UIVertex& m2 = v[6 * cut + 2];  // on the right edge
      const UIVertex& m1 = v[6 * cut + 4];  // on the left edge
      EXPECT_FLOAT_EQ(m2.position.x, 10) << c.what;
      EXPECT_FLOAT_EQ(m2.position.y, c.cutHeights[cut]) << c.what;
      EXPECT_FLOAT_EQ(m1.position.x, 0) << c.what;
      EXPECT_FLOAT_EQ(m1.position.y, c.cutHeights[cut]) << c.what;
      EXPECT_EQ(m1.color, engine::ToColor32(effect->gradientColor.Evaluate(c.keys[cut + 1].time))) << c.what;
      EXPECT_FLOAT_EQ(m1.uv0.y, c.cutHeights[cut] / 20) << c.what;
      // The next band starts at this cut.
      EXPECT_EQ(v[6 * (cut + 1)].position, m1.position) << c.what;
    }
    // The last band ends at the bottom edge in the last key's colour.
    const UIVertex& e2 = v[v.size() - 4];
    EXPECT_EQ(e2.position, (engine::Vector3{10, 0, 0})) << c.what;
    EXPECT_EQ(e2.color, engine::ToColor32(blue)) << c.what;
  }
}

TEST_F(TextGradientTest, HorizontalRunsLeftToRightAndMultipliesWhenAsked) {
  OrvaneTextGradientColorScript* effect = Effect({{{1, 1, 1, 1}, 0}, {{0, 0, 1, 1}, 1}});
  effect->isVertical = false;
  effect->isMultiplyTextColor = true;
  VertexHelper helper = Glyph({255, 128, 255, 255});
  effect->ModifyMesh(helper);
  const std::vector<UIVertex>& v = helper.Vertices();
  ASSERT_EQ(v.size(), 6u);
  // S1 top-left, S2 bottom-left, E2 bottom-right, E1 top-right; 255 x 255 >> 8 is 254.
  EXPECT_EQ(v[0].position, (engine::Vector3{0, 20, 0}));
  EXPECT_EQ(v[1].position, (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(v[2].position, (engine::Vector3{10, 0, 0}));
  EXPECT_EQ(v[4].position, (engine::Vector3{10, 20, 0}));
  EXPECT_EQ(v[0].color, (Color32{254, 127, 254, 254}));
  EXPECT_EQ(v[2].color, (Color32{0, 0, 254, 254}));
}

TEST_F(TextGradientTest, FewerThanTwoKeysLeaveNoQuad) {
  for (std::size_t count : {0u, 1u}) {
    std::vector<engine::GradientColorKey> keys(count, {{1, 0, 0, 1}, 0});
    OrvaneTextGradientColorScript* effect = Effect(keys);
    VertexHelper helper = Glyph();
    effect->ModifyMesh(helper);
    EXPECT_EQ(helper.GetCurrentVertCount(), 0) << count;
  }
  // On a real text every character quad is banded.
  OrvaneTextGradientColorScript* effect = Effect({{{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1}});
  auto* text = effect->GetComponent<engine::UI::Text>();
  text->SetText("ab");
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text->GetMesh().vertices.size(), 2u * 12);
}

}  // namespace
