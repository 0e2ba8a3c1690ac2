/*
 * Checks the vertices that Shadow and Outline add to an image's mesh. The image's triangles are
 * read as a flat stream before and after an effect is attached, with a forced canvas update in
 * between to rebuild the mesh. The comparisons depend on stream order: copies come first and the
 * original last, so the original is drawn on top.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Shadow.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using namespace engine::UI;

namespace {

// Expands the indexed mesh into three vertices per triangle. An image's quad has 4 vertices but
// gives 6 here, as its two triangles share a diagonal.
std::vector<UIVertex> Stream(const Graphic& graphic) {
  std::vector<UIVertex> stream;
  VertexHelper(graphic.GetMesh()).GetUIVertexStream(stream);
  return stream;
}

class MeshEffectTest : public ::testing::Test {
 protected:
  engine::Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  Image* image = ui_test::MakeUi<Image>("Image", canvas->GetGameObject(), {0, 0, 10, 10});
};

}  // namespace

TEST_F(MeshEffectTest, ShadowDrawsAShiftedCopyBehindTheGraphic) {
  // A half-transparent graphic makes the alpha multiplication visible: 128 * 128 / 255 is 64.25,
  // stored as 64.
  image->SetColor({1, 1, 1, 128.0f / 255});
  Canvas::ForceUpdateCanvases();
  const std::vector<UIVertex> plain = Stream(*image);
  ASSERT_EQ(plain.size(), 6u);
  auto* shadow = image->GetGameObject()->AddComponent<Shadow>();
  Canvas::ForceUpdateCanvases();
  const std::vector<UIVertex> out = Stream(*image);
  ASSERT_EQ(out.size(), 12u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(out[i].position.x, plain[i].position.x + 1);
    EXPECT_FLOAT_EQ(out[i].position.y, plain[i].position.y - 1);
    // Effect alpha 0.5 -> 128; times the vertex's 128 / 255, truncated.
    EXPECT_EQ(out[i].color, (engine::Color32{0, 0, 0, 64}));
    EXPECT_EQ(out[i + 6].position, plain[i].position);
    EXPECT_EQ(out[i + 6].color, plain[i].color);
  }
  shadow->SetUseGraphicAlpha(false);
  // The distance is limited to 600 either way. With graphic alpha off, the shadow keeps its own
  // 128.
  shadow->SetEffectDistance({1000, -1000});
  EXPECT_EQ(shadow->GetEffectDistance(), (engine::Vector2{600, -600}));
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Stream(*image)[0].color.a, 128);
  EXPECT_FLOAT_EQ(Stream(*image)[0].position.x, plain[0].position.x + 600);

  // The same distance again does not rebuild.
  const int builds = image->GetRebuildCount();
  shadow->SetEffectDistance({600, -600});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(image->GetRebuildCount(), builds);
}

TEST_F(MeshEffectTest, OutlineAddsFourDiagonalCopiesAndStacksWithAShadow) {
  Canvas::ForceUpdateCanvases();
  const std::vector<UIVertex> plain = Stream(*image);
  image->GetGameObject()->AddComponent<Outline>()->SetEffectDistance({2, 3});
  Canvas::ForceUpdateCanvases();
  std::vector<UIVertex> out = Stream(*image);
  // Four copies of 6 vertices and the original 6 make 30, with the original at 24 to 29.
  ASSERT_EQ(out.size(), 30u);
  // The order is part of what is checked: the sign of y changes fastest, then that of x.
  const float shifts[4][2] = {{2, 3}, {2, -3}, {-2, 3}, {-2, -3}};
  for (int copy = 0; copy < 4; ++copy) {
    for (std::size_t i = 0; i < 6; ++i) {
      const UIVertex& v = out[static_cast<std::size_t>(copy) * 6 + i];
      EXPECT_FLOAT_EQ(v.position.x, plain[i].position.x + shifts[copy][0]);
      EXPECT_FLOAT_EQ(v.position.y, plain[i].position.y + shifts[copy][1]);
      // The image is opaque here, so the effect's alpha of 128 is not reduced.
      EXPECT_EQ(v.color, (engine::Color32{0, 0, 0, 128}));
    }
  }
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(out[24 + i].position, plain[i].position);

  // A second effect works on the first one's stream: 30 vertices get a shadow of each.
  image->GetGameObject()->AddComponent<Shadow>();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Stream(*image).size(), 60u);
}
