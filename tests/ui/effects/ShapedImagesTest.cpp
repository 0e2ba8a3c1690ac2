// Images with meshes of their own: the disc fan (share of the turn, radius from the pivot, texture
// mapping, degenerate rectangles and counts) and the rounded rectangle (cells, mirrored quarters,
// radius limits, padding, the sliced type it keeps).
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/CircleImage.h"
#include "ui/effects/RoundRect.h"

namespace {

using club::CircleImage;
using club::RoundRect;
using engine::UI::UIVertex;
using ui_components_test::Near;

class ShapedImagesTest : public ui_components_test::UiComponentsTest {
 protected:
  template <class T>
  T* Make(engine::Rect rect) {
    return ui_test::MakeUi<T>("Shape", canvas->GetGameObject(), rect);
  }
  static const std::vector<UIVertex>& Mesh(const engine::UI::Graphic& graphic) {
    engine::UI::Canvas::ForceUpdateCanvases();
    return graphic.GetMesh().vertices;
  }
  engine::Texture2D* texture = engine::Texture2D::New(16, 16);
  engine::Sprite* bordered = engine::Sprite::New(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});
  engine::Sprite* plain = engine::Sprite::New(texture, {0, 0, 16, 16});
};

TEST_F(ShapedImagesTest, CircleCoversItsShareOfTheTurnFromTheLeftOfThePivot) {
  auto* circle = Make<CircleImage>({0, 0, 100, 100});
  circle->SetSprite(plain);
  circle->fillPercent = 50;
  const std::vector<UIVertex>& v = Mesh(*circle);
  ASSERT_EQ(v.size(), 148u);  // 37 quads
  // Quad i's rim point lies at i steps of half a turn / 36: left, bottom, right.
  EXPECT_TRUE(Near(v[1].position, {-50, 0, 0}));
  EXPECT_TRUE(Near(v[18 * 4 + 1].position, {0, -50, 0}));
  EXPECT_TRUE(Near(v[36 * 4 + 1].position, {50, 0, 0}));
  // The first quad has no area; the others are wedges from the previous rim point to the pivot.
  EXPECT_EQ(v[0].position, (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(v[4].position, v[1].position);
  EXPECT_EQ(v[6].position, (engine::Vector3{0, 0, 0}));
  // The pivot maps to the sprite's centre.
  EXPECT_FLOAT_EQ(v[2].uv0.x, 0.5f);
  EXPECT_FLOAT_EQ(v[2].uv0.y, 0.5f);
  EXPECT_FLOAT_EQ(v[1].uv0.x, 0);
}

TEST_F(ShapedImagesTest, CircleCountsRectanglesAndSprites) {
  auto* circle = Make<CircleImage>({0, 0, 200, 100});
  circle->SetSprite(plain);
  circle->SetSegmentCount(4);
  // The radius follows the width; the y mapping uses the height, so the disc's bottom samples
  // below the sprite.
  const std::vector<UIVertex>& wide = Mesh(*circle);
  ASSERT_EQ(wide.size(), 5u * 4);
  EXPECT_TRUE(Near(wide[1 * 4 + 1].position, {0, -100, 0}));
  EXPECT_NEAR(wide[1 * 4 + 1].uv0.y, -0.5f, 1e-5f);

  struct Case {
    const char* what;
    engine::Vector2 size;
    int segments;
    bool sprite;
    std::size_t vertices;
  };
  const Case cases[] = {
      {"no segments: one zero-area quad", {100, 100}, 0, true, 4},
      {"negative count: nothing", {100, 100}, -1, true, 0},
      {"at the bound",
       {100, 100},
       CircleImage::kMaxSegmentCount,
       true,
       (CircleImage::kMaxSegmentCount + 1) * 4u},
      {"past the bound: drawn with it", {100, 100}, 2000000, true, (CircleImage::kMaxSegmentCount + 1) * 4u},
      {"near 2^31",
       {100, 100},
       std::numeric_limits<int>::max(),
       true,
       (CircleImage::kMaxSegmentCount + 1) * 4u},
      {"no width", {0, 100}, 8, true, 36},
      {"no height", {100, 0}, 8, true, 36},
      {"no sprite", {100, 100}, 8, false, 36},
  };
  for (const Case& c : cases) {
    circle->GetRectTransform()->SetSizeDelta(c.size);
    circle->SetSprite(c.sprite ? plain : nullptr);
    circle->SetSegmentCount(c.segments);
    const std::vector<UIVertex>& v = Mesh(*circle);
    ASSERT_EQ(v.size(), c.vertices) << c.what;
    for (const UIVertex& vertex : v) {
      EXPECT_TRUE(std::isfinite(vertex.uv0.x) && std::isfinite(vertex.uv0.y)) << c.what;
      EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y)) << c.what;
      if (!c.sprite) {
        EXPECT_EQ(vertex.uv0, (engine::Vector4{})) << c.what;
      }
      if (c.size.x == 0) {
        EXPECT_FLOAT_EQ(vertex.uv0.x, 0.5f) << c.what;
      }
    }
  }
  EXPECT_EQ(Mesh(*circle).size(), 36u);
  EXPECT_TRUE(Near(Mesh(*circle)[1].position, {-50, 0, 0}));
  // A clamp is logged when the count changes, not at every rebuild; the clamped fan still closes the turn.
  circle->SetSegmentCount(2000000);
  circle->SetVerticesDirty();
  const std::vector<UIVertex>& clamped = Mesh(*circle);
  EXPECT_TRUE(Near(clamped.back().position, {0, 0, 0}));
  EXPECT_TRUE(Near(clamped[clamped.size() - 3].position, {-50, 0, 0}, 0.05f));
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Warning, "CircleImage segmentCount 2000000 clamped to 4096"),
      2u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning,
                                    "CircleImage segmentCount 2147483647 clamped to 4096"),
            1u);
}

TEST_F(ShapedImagesTest, RoundRectMirrorsOneCornerIntoFourQuarters) {
  auto* round = Make<RoundRect>({0, 0, 100, 60});
  round->SetSprite(bordered);
  round->SetRadius(20);
  const std::vector<UIVertex> v = Mesh(*round);
  // Corner, left strip, bottom strip and centre, each in four quarters.
  ASSERT_EQ(v.size(), 64u);
  struct Rect {
    engine::Vector2 min, max, tmin, tmax;
  };
  const Rect cells[4] = {{{-50, -30}, {-40, -20}, {0, 0}, {0.25f, 0.25f}},
                         {{-50, -20}, {-40, 0}, {0, 0.25f}, {0.25f, 0.75f}},
                         {{-40, -30}, {0, -20}, {0.25f, 0}, {0.75f, 0.25f}},
                         {{-40, -20}, {0, 0}, {0.25f, 0.25f}, {0.75f, 0.75f}}};
  const float signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (std::size_t cell = 0; cell < 4; ++cell) {
    for (std::size_t copy = 0; copy < 4; ++copy) {
      const std::size_t at = (cell * 4 + copy) * 4;
      const Rect& c = cells[cell];
      const float sx = signs[copy][0], sy = signs[copy][1];
      EXPECT_TRUE(Near(v[at].position, {sx * c.min.x, sy * c.min.y, 0})) << cell << " " << copy;
      EXPECT_TRUE(Near(v[at + 2].position, {sx * c.max.x, sy * c.max.y, 0})) << cell << " " << copy;
      EXPECT_FLOAT_EQ(v[at].uv0.x, c.tmin.x);
      EXPECT_FLOAT_EQ(v[at].uv0.y, c.tmin.y);
      EXPECT_FLOAT_EQ(v[at + 2].uv0.x, c.tmax.x);
      EXPECT_FLOAT_EQ(v[at + 2].uv0.y, c.tmax.y);
    }
  }
  // Without the centre only corners and strips remain.
  round->SetFillCenter(false);
  EXPECT_EQ(Mesh(*round).size(), 48u);
}

TEST_F(ShapedImagesTest, RoundRectRadiusPaddingAndType) {
  auto* round = Make<RoundRect>({0, 0, 100, 60});
  EXPECT_EQ(round->GetType(), engine::UI::Image::Type::Sliced);
  round->SetType(engine::UI::Image::Type::Simple);
  EXPECT_EQ(round->GetType(), engine::UI::Image::Type::Sliced);
  // Without a sprite: the ordinary image quad.
  EXPECT_EQ(Mesh(*round).size(), 4u);

  round->SetSprite(bordered);
  round->SetRadius(0);
  EXPECT_EQ(Mesh(*round).size(), 16u);  // corners and strips have no size: the centre alone
  // Narrower than the radius: the corner takes the width, its height the radius.
  round->GetRectTransform()->SetSizeDelta({3, 60});
  round->SetRadius(4);
  const std::vector<UIVertex>& narrow = Mesh(*round);
  ASSERT_GE(narrow.size(), 4u);
  EXPECT_TRUE(Near(narrow[2].position, {0, -28, 0}));

  // A sprite without a border: one quad inset by its padding over its size.
  engine::Sprite* padded = engine::Sprite::New(texture, {0, 0, 16, 16});
  padded->SetPadding({2, 0, 0, 4});
  round->SetSprite(padded);
  round->GetRectTransform()->SetSizeDelta({100, 60});
  const std::vector<UIVertex> quad = Mesh(*round);
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_TRUE(Near(quad[0].position, {-37.5f, -30, 0}));
  EXPECT_TRUE(Near(quad[2].position, {50, 15, 0}));
  // A sprite of no size has nothing to inset by: the plain quad.
  auto empty = std::make_shared<engine::Sprite>(
      std::static_pointer_cast<engine::Texture2D>(texture->shared_from_this()), engine::Rect{0, 0, 0, 0},
      engine::Vector2{0.5f, 0.5f});
  empty->SetPadding({2, 2, 2, 2});
  round->SetSprite(empty.get());
  const std::vector<UIVertex> flat = Mesh(*round);
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_TRUE(Near(flat[0].position, {-50, -30, 0}));
  EXPECT_TRUE(Near(flat[2].position, {50, 30, 0}));
  round->SetSprite(nullptr);
}

}  // namespace
