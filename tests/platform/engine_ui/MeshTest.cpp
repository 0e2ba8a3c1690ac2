// Meshes of images, raw images and mesh effects, and when they are rebuilt.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using namespace engine;
using namespace engine::UI;

namespace {

// Returns local positions in mesh order, four to a quad for images, so p[0] and p[2] are opposite
// corners of the first quad.
std::vector<Vector2> Positions(const Graphic& graphic) {
  std::vector<Vector2> out;
  for (const UIVertex& v : graphic.GetMesh().vertices) out.push_back(v.position.XY());
  return out;
}

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// Sets up a sprite that covers only part of its texture, so that UVs computed from the whole
// texture would be caught. The constructor builds no mesh; a test calls Build after changing the
// image and before reading vertices.
class ImageMesh : public testing::Test {
 protected:
  ImageMesh() {
    canvas_ = ui_test::MakeCanvas();
    // A 64 x 32 page with a 40 x 20 sprite at (8, 4) and a 4-pixel border all round.
    texture_ = Texture2D::New(64, 32);
    sprite_ = Sprite::New(texture_, {8, 4, 40, 20}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});
    image_ = ui_test::MakeUi<Image>("Image", canvas_->GetGameObject(), {0, 0, 200, 100});
    image_->SetSprite(sprite_);
  }
  void Build() { Canvas::ForceUpdateCanvases(); }

  Player player_;
  Canvas* canvas_ = nullptr;
  Texture2D* texture_ = nullptr;
  Sprite* sprite_ = nullptr;
  Image* image_ = nullptr;
};

TEST_F(ImageMesh, SimpleCoversTheRectWithTheSpriteRectangle) {
  Build();
  const std::vector<Vector2> p = Positions(*image_);
  ASSERT_EQ(p.size(), 4u);
  ExpectNear(p[0], {-100, -50});
  ExpectNear(p[2], {100, 50});
  const auto& v = image_->GetMesh().vertices;
  // UVs are texture pixels over the page size: the sprite runs from 8 to 8 + 40 across 64 and from
  // 4 to 4 + 20 across 32.
  ExpectNear(v[0].uv0.XY(), {8.0f / 64, 4.0f / 32});
  ExpectNear(v[2].uv0.XY(), {48.0f / 64, 24.0f / 32});
  EXPECT_EQ(image_->GetMesh().indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));

  // The sprite is 2:1 like the rect; a 100-high rect of 300 keeps it 200 wide, centred.
  image_->GetRectTransform()->SetSizeDelta({300, 100});
  image_->SetPreserveAspect(true);
  Build();
  ExpectNear(Positions(*image_)[0], {-100, -50});
  ExpectNear(Positions(*image_)[2], {100, 50});
}

TEST_F(ImageMesh, SlicedMakesNineQuadsWithTheBorderInCanvasUnits) {
  image_->SetType(Image::Type::Sliced);
  Build();
  std::vector<Vector2> p = Positions(*image_);
  ASSERT_EQ(p.size(), 36u);
  // Sprite 100 px per unit on a 100 reference canvas: the border is 4 canvas units.
  ExpectNear(p[0], {-100, -50});
  // Vertices 0 to 3 are the bottom-left corner quad, so p[2] is where the border ends: -100 + 4
  // and -50 + 4. Its UV lies 4 pixels inside the sprite, at (12, 8).
  ExpectNear(p[2], {-96, -46});
  const auto& v = image_->GetMesh().vertices;
  ExpectNear(v[2].uv0.XY(), {12.0f / 64, 8.0f / 32});
  image_->SetFillCenter(false);
  Build();
  // Without the centre, 8 of the 9 quads remain.
  EXPECT_EQ(image_->GetMesh().vertices.size(), 32u);
  // A rect smaller than both borders shrinks them evenly.
  image_->GetRectTransform()->SetSizeDelta({6, 6});
  Build();
  p = Positions(*image_);
  // Two borders of 4 need 8 units but only 6 are there, so each shrinks by 6 / 8 to 3. The corner
  // quad then ends at -3 + 3 = 0, where it meets the opposite border.
  ExpectNear(p[2], {0, 0});
}

TEST_F(ImageMesh, TiledRepeatsTheSpriteAndCutsTheLastTile) {
  Sprite* plain = Sprite::New(texture_, {0, 0, 64, 32}, {0.5f, 0.5f}, 100);
  image_->SetSprite(plain);
  image_->SetType(Image::Type::Tiled);
  image_->GetRectTransform()->SetSizeDelta({160, 64});
  Build();
  // 64 x 32 tiles over 160 x 64: 3 columns (the last half) by 2 rows.
  const std::vector<Vector2> p = Positions(*image_);
  ASSERT_EQ(p.size(), 24u);
  const auto& v = image_->GetMesh().vertices;
  // Vertex 8 begins the third quad, the last column of the bottom row: -80 + 2 * 64 = 48. Only 32
  // units are left up to x = 80, so u stops at 0.5 while v still reaches 1.
  ExpectNear(p[8], {48, -32});
  ExpectNear(p[10], {80, 0});
  ExpectNear(v[10].uv0.XY(), {0.5f, 1});
  // With a border: corners once, edges and middle tiled.
  image_->SetSprite(sprite_);
  image_->GetRectTransform()->SetSizeDelta({72, 28});  // middle 64 x 20 = two 32 x 12 tiles by two rows
  Build();
  // Counted in quads, this is 4 corners, 2 for each of the four edges and 4 for the middle: 16
  // quads or 64 vertices. The second row counts in full although it is cut, because 20 / 12 is not
  // whole.
  EXPECT_EQ(image_->GetMesh().vertices.size(), 4u * (4 + 2 + 2 + 2 + 2 + 4));
}

TEST_F(ImageMesh, FilledCutsTheQuadByTheAmount) {
  image_->SetType(Image::Type::Filled);
  image_->SetFillMethod(Image::FillMethod::Horizontal);
  image_->SetFillAmount(0.25f);
  Build();
  std::vector<Vector2> p = Positions(*image_);
  ASSERT_EQ(p.size(), 4u);
  // A quarter of 200 is 50, so the right edge moves to -100 + 50. The UV is cut in step, at 8 +
  // 0.25 * 40 = 18 pixels, so the sprite is cropped and not squeezed.
  ExpectNear(p[2], {-50, 50});
  EXPECT_NEAR(image_->GetMesh().vertices[2].uv0.x, (8 + 10.0f) / 64, 1e-5f);
  image_->SetFillOrigin(1);
  Build();
  // Origin 1 fills from the right, so the remaining quarter starts at 100 - 50.
  ExpectNear(Positions(*image_)[0], {50, -50});

  image_->SetFillMethod(Image::FillMethod::Vertical);
  // The origin carries over from the previous step, so it is reset; half of the height from the
  // bottom then ends at y = 0.
  image_->SetFillOrigin(0);
  image_->SetFillAmount(0.5f);
  Build();
  ExpectNear(Positions(*image_)[2], {100, 0});

  struct Case {
    Image::FillMethod method;
    float amount;
    std::size_t vertices;
  };
  // A full-circle fill works in quarters and a half-circle fill in halves, with one quad for each
  // part touched. An amount of 0.3 reaches the second quarter (8 vertices) and 0.8 the fourth
  // (16), while a half-circle at 0.7 needs both halves (8). Amount 0 draws nothing and amount 1
  // falls back to the plain quad.
  for (Case c : {Case{Image::FillMethod::Radial360, 0.3f, 8}, Case{Image::FillMethod::Radial360, 0.8f, 16},
                 Case{Image::FillMethod::Radial180, 0.3f, 4}, Case{Image::FillMethod::Radial180, 0.7f, 8},
                 Case{Image::FillMethod::Radial90, 0.5f, 4}, Case{Image::FillMethod::Radial360, 0, 0},
                 Case{Image::FillMethod::Radial360, 1, 4}}) {
    image_->SetFillMethod(c.method);
    image_->SetFillAmount(c.amount);
    Build();
    EXPECT_EQ(image_->GetMesh().vertices.size(), c.vertices) << static_cast<int>(c.method) << " " << c.amount;
  }
  // A radial 90 fill of a half stops at the diagonal from the bottom-left corner.
  image_->GetRectTransform()->SetSizeDelta({100, 100});
  image_->SetFillMethod(Image::FillMethod::Radial90);
  image_->SetFillAmount(0.5f);
  Build();
  p = Positions(*image_);
  ExpectNear(p[0], {-50, -50});
  ExpectNear(p[2], {50, 50});
  for (const Vector2& point : p) EXPECT_GE(point.y - point.x, -1e-3f);  // on or above the diagonal
}

TEST_F(ImageMesh, NativeSizeAndAlphaHitThreshold) {
  image_->SetNativeSize();
  // Native size is sprite pixels / pixels per unit * reference pixels per unit: 40 / 100 * 100 =
  // 40, and 80 once the reference is 200.
  EXPECT_EQ(image_->GetRectTransform()->GetSizeDelta(), Vector2(40, 20));
  canvas_->SetReferencePixelsPerUnit(200);  // a sprite pixel is two canvas units
  image_->SetNativeSize();
  EXPECT_EQ(image_->GetRectTransform()->GetSizeDelta(), Vector2(80, 40));

  // Left half of the sprite opaque, right half clear.
  std::vector<Color32> pixels(64 * 32, Color32{255, 255, 255, 0});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 28; ++x) pixels[static_cast<std::size_t>(y * 64 + x)].a = 255;
  ASSERT_TRUE(texture_->SetPixels32(pixels));
  texture_->Apply();
  image_->SetAlphaHitTestMinimumThreshold(0.5f);
  // The 80 x 40 image sits at the screen's centre (640, 360).
  EXPECT_TRUE(image_->IsRaycastLocationValid({620, 360}, nullptr));
  EXPECT_FALSE(image_->IsRaycastLocationValid({660, 360}, nullptr));
  image_->SetAlphaHitTestMinimumThreshold(0);
  // A threshold of 0 accepts the same clear point.
  EXPECT_TRUE(image_->IsRaycastLocationValid({660, 360}, nullptr));
}

TEST(RawImageMesh, UsesTheUvRectAndTextureSize) {
  Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  auto* raw = ui_test::MakeUi<RawImage>("Raw", canvas->GetGameObject(), {0, 0, 50, 50});
  // With no texture set, the main texture falls back to the shared white one, while GetTexture
  // keeps reporting null, as the last check shows.
  EXPECT_EQ(raw->GetMainTexture(), Texture2D::GetWhiteTexture());
  Texture2D* texture = Texture2D::New(30, 20);
  raw->SetTexture(texture);
  raw->SetUVRect({0.5f, 0, 0.5f, 1});
  Canvas::ForceUpdateCanvases();
  const auto& v = raw->GetMesh().vertices;
  ASSERT_EQ(v.size(), 4u);
  ExpectNear(v[0].uv0.XY(), {0.5f, 0});
  ExpectNear(v[2].uv0.XY(), {1, 1});
  raw->SetNativeSize();
  // Native size counts only the part shown by the UV rect: 30 * 0.5 by 20 * 1.
  EXPECT_EQ(raw->GetRectTransform()->GetSizeDelta(), Vector2(15, 20));
  EXPECT_EQ(raw->GetMainTexture(), texture);
  raw->SetTexture(nullptr);
  EXPECT_EQ(raw->GetTexture(), nullptr);
}

// Doubles every vertex to the right, as a shadow effect would.
class OffsetCopy : public BaseMeshEffect {
 public:
  void ModifyMesh(VertexHelper& helper) override {
    std::vector<UIVertex> stream;
    helper.GetUIVertexStream(stream);
    // The count is taken before the loop because the stream grows inside it; testing against
    // size() would never end.
    const std::size_t count = stream.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A copy by value is needed, since push_back may reallocate the vector and invalidate a
      // reference into it.
      UIVertex copy = stream[i];
      copy.position.x += 5;
      stream.push_back(copy);
    }
    // This replaces the helper's content instead of adding to it, so the quad becomes 12 vertices:
    // the 6 originals, then the 6 shifted ones.
    helper.AddUIVertexTriangleStream(stream);
    ++calls;
  }
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  int calls = 0;
};

// Follows the rebuild counter through one image's life, so the expected numbers add up: first
// build 1, colour 2, resize 3, effect added 4, effect disabled 5. Inserting a step shifts the
// later counts.
TEST(MeshRebuild, OnlyDirtyOrResizedGraphicsRebuildInTheLayoutPassAndEffectsApply) {
  Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  auto* image = ui_test::MakeUi<Image>("Image", canvas->GetGameObject(), {0, 0, 10, 10});
  EXPECT_EQ(image->GetRebuildCount(), 0);
  player.Tick();
  EXPECT_EQ(image->GetRebuildCount(), 1);
  player.Tick(3);
  EXPECT_EQ(image->GetRebuildCount(), 1);
  image->SetColor({1, 0, 0, 1});
  // Two changes between ticks cost one rebuild, as the setters only mark the vertices dirty and
  // the layout pass does the work.
  image->SetColor({1, 0, 0, 1});
  EXPECT_TRUE(image->IsVerticesDirty());
  player.Tick();
  EXPECT_EQ(image->GetRebuildCount(), 2);
  EXPECT_EQ(image->GetMesh().vertices[0].color, (Color32{255, 0, 0, 255}));
  image->GetRectTransform()->SetSizeDelta({20, 10});
  player.Tick();
  EXPECT_EQ(image->GetRebuildCount(), 3);

  auto* effect = image->GetGameObject()->AddComponent<OffsetCopy>();
  player.Tick();
  EXPECT_EQ(effect->calls, 1);
  ASSERT_EQ(image->GetMesh().vertices.size(), 12u);
  // Vertex 6 is the shifted copy of the first corner. The rect is 20 wide by now, so x = -10 + 5.
  EXPECT_NEAR(image->GetMesh().vertices[6].position.x, -5, 1e-4f);
  effect->SetEnabled(false);
  player.Tick();
  // Four vertices again: a rebuild starts from the image's own quad, not from the last modified
  // mesh.
  EXPECT_EQ(image->GetMesh().vertices.size(), 4u);
  EXPECT_EQ(effect->calls, 1);

  // Inactive graphics wait until they are drawn again.
  image->GetGameObject()->SetActive(false);
  image->SetColor({0, 1, 0, 1});
  player.Tick();
  EXPECT_EQ(image->GetRebuildCount(), 5);
}

TEST(VertexHelperOps, QuadsTrianglesAndStreams) {
  VertexHelper helper;
  const UIVertex quad[4] = {{{0, 0, 0}}, {{0, 1, 0}}, {{1, 1, 0}}, {{1, 0, 0}}};
  helper.AddUIVertexQuad(quad);
  EXPECT_EQ(helper.GetCurrentVertCount(), 4);
  EXPECT_EQ(helper.Indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  // Index 4 does not exist yet, so the call is refused and adds no indices; the same call succeeds
  // once a fifth vertex is there.
  EXPECT_FALSE(helper.AddTriangle(0, 1, 4));
  helper.AddVert({2, 2, 0}, {1, 2, 3, 4}, {0.5f, 0.5f});
  EXPECT_TRUE(helper.AddTriangle(0, 1, 4));
  UIVertex v = helper.PopulateUIVertex(4);
  EXPECT_EQ(v.color, (Color32{1, 2, 3, 4}));
  v.position.x = 9;
  // PopulateUIVertex hands out a copy, so the change has to be written back. The write to index 99
  // is out of range and ignored.
  helper.SetUIVertex(v, 4);
  helper.SetUIVertex(v, 99);
  EXPECT_EQ(helper.PopulateUIVertex(4).position.x, 9);
  std::vector<UIVertex> stream;
  helper.GetUIVertexStream(stream);
  // Two quad triangles and the added one give 3 * 3 vertices, which also confirms that the refused
  // triangle left nothing behind.
  EXPECT_EQ(stream.size(), 9u);
  stream.pop_back();  // a partial triangle is dropped
  helper.AddUIVertexTriangleStream(stream);
  // Of the 8 vertices left only two whole triangles are used, and they replace the earlier 5
  // vertices. A stream has no shared vertices, so vertex and index counts are equal.
  EXPECT_EQ(helper.GetCurrentVertCount(), 6);
  EXPECT_EQ(helper.GetCurrentIndexCount(), 6);
  helper.Clear();
  EXPECT_EQ(helper.GetCurrentVertCount(), 0);
}

}  // namespace
