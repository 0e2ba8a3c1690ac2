// Gradient effects: the blended gradient across a graphic (by axis, from the middle, shifted, from
// presets) and the two-colour ramp from bottom to top, with meshes of no extent.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/FontGradient.h"
#include "ui/effects/GradientList.h"
#include "ui/effects/OrvaneTBGradientScript.h"

namespace {

using club::FontGradient;
using engine::Color32;
using engine::UI::UIVertex;
using engine::UI::VertexHelper;

// Two quads side by side over x 0..5 and 5..10, y 0..10, in one vertex colour: vertices at x 0, 5
// and 10.
VertexHelper TwoQuads(Color32 color, float width = 10) {
  VertexHelper helper;
  for (int q = 0; q < 2; ++q) {
    const float x0 = width * 0.5f * static_cast<float>(q);
    const float x1 = x0 + width * 0.5f;
    const UIVertex quad[4] = {{{x0, 0, 0}, color}, {{x0, 10, 0}, color}, {{x1, 10, 0}, color}, {{x1, 0, 0}, color}};
    helper.AddUIVertexQuad(quad);
  }
  return helper;
}

std::shared_ptr<engine::Gradient> BlueToWhite() {
  auto g = std::make_shared<engine::Gradient>();
  g->SetKeys({{{0, 0, 1, 1}, 0}, {{1, 1, 1, 1}, 1}}, {{1, 0}, {1, 1}});
  return g;
}

class GradientEffectsTest : public ui_components_test::UiComponentsTest {
 protected:
  engine::UI::Image* image = ui_test::MakeUi<engine::UI::Image>("I", canvas->GetGameObject(), {0, 0, 10, 10});
};

TEST_F(GradientEffectsTest, FontGradientBlendsAlongItsAxis) {
  struct Case {
    const char* what;
    FontGradient::Type type;
    FontGradient::Blend blend;
    float offset;
    Color32 vertex;
    Color32 at0, at5, at10;  // vertices at x 0, 5 and 10
  };
  const Color32 red{255, 0, 0, 255};
  const Color32 white{255, 255, 255, 255};
  const Case cases[] = {
      // Blue-to-white times red: black to red; 0.5 x 255 = 127.5 rounds to the even 128.
      {"multiply", FontGradient::Type::Horizontal, FontGradient::Blend::Multiply, 0, red, {0, 0, 0, 255},
       {128, 0, 0, 255}, red},
      {"add clamps", FontGradient::Type::Horizontal, FontGradient::Blend::Add, 0, white, white, white, white},
      // Shifted by 0.25: x 0 takes the gradient at -0.25 (its start), x 10 at 0.75.
      {"offset", FontGradient::Type::Horizontal, FontGradient::Blend::Override, 0.25f, red, {0, 0, 255, 255},
       {64, 64, 255, 255}, {191, 191, 255, 255}},
      {"middle", FontGradient::Type::Middle, FontGradient::Blend::Override, 0, red, white, {0, 0, 255, 255}, white},
      {"unknown blend is override", FontGradient::Type::Horizontal, static_cast<FontGradient::Blend>(7), 0, red,
       {0, 0, 255, 255}, {128, 128, 255, 255}, white},
      // Vertical: every vertex of a column shares x, so rows decide (y 0 bottom, y 10 top).
  };
  for (const Case& c : cases) {
    auto* effect = image->GetGameObject()->AddComponent<FontGradient>();
    effect->_gradientType = c.type;
    effect->_blendMode = c.blend;
    effect->_offset = c.offset;
    effect->_effectGradient = BlueToWhite();
    VertexHelper helper = TwoQuads(c.vertex);
    effect->ModifyMesh(helper);
    for (const UIVertex& v : helper.Vertices()) {
      const Color32 expected = v.position.x == 0 ? c.at0 : v.position.x == 5 ? c.at5 : c.at10;
      EXPECT_EQ(v.color, expected) << c.what << " at x " << v.position.x;
    }
    engine::DestroyImmediate(effect);
  }
}

TEST_F(GradientEffectsTest, FontGradientVerticalAndNoExtent) {
  auto* effect = image->GetGameObject()->AddComponent<FontGradient>();
  effect->_gradientType = FontGradient::Type::Vertical;
  effect->_blendMode = FontGradient::Blend::Override;
  effect->_effectGradient = BlueToWhite();
  VertexHelper helper = TwoQuads({255, 0, 0, 255});
  effect->ModifyMesh(helper);
  for (const UIVertex& v : helper.Vertices()) {
    EXPECT_EQ(v.color, (v.position.y == 0 ? Color32{0, 0, 255, 255} : Color32{255, 255, 255, 255}));
  }
  // A mesh of no width: every vertex takes the gradient at -offset, never NaN.
  effect->_gradientType = FontGradient::Type::Middle;
  effect->_offset = -0.5f;
  VertexHelper flat = TwoQuads({255, 0, 0, 255}, 0);
  effect->ModifyMesh(flat);
  for (const UIVertex& v : flat.Vertices()) EXPECT_EQ(v.color, (Color32{128, 128, 255, 255}));
  // Without a gradient nothing changes.
  effect->_effectGradient = nullptr;
  VertexHelper untouched = TwoQuads({1, 2, 3, 4});
  effect->ModifyMesh(untouched);
  EXPECT_EQ(untouched.Vertices().front().color, (Color32{1, 2, 3, 4}));
}

TEST_F(GradientEffectsTest, PresetsAreCopiedOnlyForAnEntryOfTheList) {
  auto list = std::make_shared<club::GradientList>();
  auto green = std::make_shared<engine::Gradient>();
  green->SetKeys({{{0, 1, 0, 1}, 0}}, {{0.5f, 0}});
  green->SetMode(engine::GradientMode::Fixed);
  list->infoList = {{"green", green}, {"empty", nullptr}};
  EXPECT_EQ(list->GetGradient(0), green.get());
  EXPECT_EQ(list->GetGradient(1), nullptr);
  EXPECT_EQ(list->GetGradient(2), nullptr);
  EXPECT_EQ(list->GetGradient(club::GradientList::IndexNone), nullptr);

  // The preset of the template's index is copied when the component wakes.
  image->GetGameObject()->SetActive(false);
  auto* effect = image->GetGameObject()->AddComponent<FontGradient>();
  effect->gradientList = list;
  effect->gradientIndex = 0;
  image->GetGameObject()->SetActive(true);
  ASSERT_NE(effect->GetEffectGradient(), nullptr);
  EXPECT_NE(effect->GetEffectGradient(), green.get());  // a copy
  EXPECT_EQ(effect->GetEffectGradient()->GetMode(), engine::GradientMode::Fixed);
  EXPECT_EQ(effect->GetEffectGradient()->Evaluate(0.7f), (engine::Color{0, 1, 0, 0.5f}));
  green->SetKeys({{{1, 0, 0, 1}, 0}}, {});
  EXPECT_EQ(effect->GetEffectGradient()->Evaluate(0.7f), (engine::Color{0, 1, 0, 0.5f}));

  // No preset for -1, an empty entry or past the list: the own gradient stays.
  auto own = BlueToWhite();
  for (int index : {-1, 1, 2, 99}) {
    effect->SetEffectGradient(own);
    effect->SetGradientIndex(index);
    EXPECT_EQ(effect->gradientIndex, index);
    EXPECT_EQ(effect->GetEffectGradient(), own.get()) << index;
    EXPECT_EQ(effect->GetEffectGradient()->Evaluate(0), (engine::Color{0, 0, 1, 1})) << index;
  }
}

TEST_F(GradientEffectsTest, RampRunsFromBottomToTopTruncated) {
  auto* effect = image->GetGameObject()->AddComponent<club::OrvaneTBGradientScript>();
  effect->bottomColor = {0, 0, 0, 255};
  effect->topColor = {255, 255, 255, 255};
  VertexHelper helper;
  const UIVertex quad[4] = {{{0, 0, 0}}, {{0, 10, 0}}, {{10, 10, 0}}, {{10, 0, 0}}};
  helper.AddUIVertexQuad(quad);
  const UIVertex middle[4] = {{{0, 5, 0}}, {{0, 5, 0}}, {{10, 5, 0}}, {{10, 5, 0}}};
  helper.AddUIVertexQuad(middle);
  effect->ModifyMesh(helper);
  ASSERT_EQ(helper.GetCurrentVertCount(), 12);  // rebuilt from the stream
  for (const UIVertex& v : helper.Vertices()) {
    const Color32 expected = v.position.y == 0 ? Color32{0, 0, 0, 255}
                             : v.position.y == 10 ? Color32{255, 255, 255, 255}
                                                  : Color32{127, 127, 127, 255};  // 127.5 truncated
    EXPECT_EQ(v.color, expected) << v.position.y;
  }
  // A mesh of no height takes the bottom colour.
  effect->bottomColor = {10, 20, 30, 40};
  VertexHelper flat;
  flat.AddUIVertexQuad(middle);
  effect->ModifyMesh(flat);
  for (const UIVertex& v : flat.Vertices()) EXPECT_EQ(v.color, (Color32{10, 20, 30, 40}));
}

TEST_F(GradientEffectsTest, RampShowsOnTheGraphic) {
  auto* effect = image->GetGameObject()->AddComponent<club::OrvaneTBGradientScript>();
  effect->topColor = {255, 0, 0, 255};
  effect->bottomColor = {0, 0, 255, 255};
  engine::UI::Canvas::ForceUpdateCanvases();
  ASSERT_EQ(image->GetMesh().vertices.size(), 6u);
  for (const UIVertex& v : image->GetMesh().vertices) {
    EXPECT_EQ(v.color, (v.position.y > 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255}));
  }
}

}  // namespace
