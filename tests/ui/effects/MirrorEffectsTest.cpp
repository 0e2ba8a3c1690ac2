// The two mirror effects on images and graphics: pressed halves and their mirrored copies in each
// image type and mode, the sliced folds, alternate tiles, and the image mirror's layout sizes.
#include <algorithm>
#include <vector>

#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/OrvaneImgMirrorScript.h"
#include "ui/effects/OrvaneMirrorScript.h"

namespace {

using club::OrvaneImgMirrorScript;
using club::OrvaneMirrorScript;
using engine::UI::Image;
using engine::UI::UIVertex;
using ImgMode = OrvaneImgMirrorScript::MirrorModeType;
using GfxMode = OrvaneMirrorScript::MirrorType;

// Feeds images and texts through the two mirror effects and compares the resulting triangle lists,
// in which each quad takes six vertices. Canvases are rebuilt before a mesh is read, so a mode set
// just before is already applied. A source part comes first in the list and its mirrored copies
// follow, which lets the tests check each by an index range.
std::vector<UIVertex> Stream(const engine::UI::Graphic& graphic) {
  engine::UI::Canvas::ForceUpdateCanvases();
  engine::UI::VertexHelper helper(graphic.GetMesh());
  std::vector<UIVertex> stream;
  helper.GetUIVertexStream(stream);
  return stream;
}

// Looks at the half-open index range from..to and at y or x depending on the flag. An empty range
// returns the start value of 1e9, or -1e9 in MaxOf.
float MinOf(const std::vector<UIVertex>& v, std::size_t from, std::size_t to, bool y) {
  float m = 1e9f;
  for (std::size_t i = from; i < to; ++i) m = std::min(m, y ? v[i].position.y : v[i].position.x);
  return m;
}
float MaxOf(const std::vector<UIVertex>& v, std::size_t from, std::size_t to, bool y) {
  float m = -1e9f;
  for (std::size_t i = from; i < to; ++i) m = std::max(m, y ? v[i].position.y : v[i].position.x);
  return m;
}

class MirrorEffectsTest : public ui_components_test::UiComponentsTest {
 protected:
  // The rect is centred on the origin, so a width of 100 runs from -50 to 50 and the mirror line
  // lies at 0.
  Image* MakeImage(engine::Vector2 size, Image::Type type, engine::Sprite* sprite) {
    auto* image = ui_test::MakeUi<Image>("I", canvas->GetGameObject(), {0, 0, size.x, size.y});
    image->SetSprite(sprite);
    image->SetType(type);
    return image;
  }
  engine::Texture2D* texture = engine::Texture2D::New(128, 128);
  // The sprite covers 16 of the texture's 128 pixels from the corner, so its texture coordinates
  // run from 0 to 0.125.
  engine::Sprite* tile = engine::Sprite::New(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 100);
  engine::Sprite* bordered = engine::Sprite::New(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});
};

// Each mode presses the quad into one half, or one quarter, and appends the copies. Bounds are
// checked for the source and single vertices for the first copy.
TEST_F(MirrorEffectsTest, ImageMirrorPressesAndCopiesASimpleImage) {
  struct Case {
    ImgMode mode;
    std::size_t count;
    float sx, sy;  // how a copy's position follows its source
    float srcMinX, srcMaxX, srcMinY, srcMaxY;
  };
  // A copy's vertex is the source's multiplied by (sx, sy): with Horizontal, (-50, 50) goes to
  // (50, 50), while HorizontalInverse sends it to (50, -50), which is half a turn. Quarter yields
  // three copies, hence 24 vertices.
  const Case cases[] = {
      {ImgMode::Horizontal, 12, -1, 1, -50, 0, -50, 50},
      {ImgMode::HorizontalInverse, 12, -1, -1, -50, 0, -50, 50},
      {ImgMode::Vertical, 12, 1, -1, -50, 50, 0, 50},  // the source in the upper half
      {ImgMode::VerticalInverse, 12, -1, -1, -50, 50, 0, 50},
      {ImgMode::Quarter, 24, -1, 1, -50, 0, 0, 50},
  };
  for (const Case& c : cases) {
    Image* image = MakeImage({100, 100}, Image::Type::Simple, tile);
    image->GetGameObject()->AddComponent<OrvaneImgMirrorScript>()->SetMirrorMode(c.mode);
    const std::vector<UIVertex> v = Stream(*image);
    ASSERT_EQ(v.size(), c.count) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(MinOf(v, 0, 6, false), c.srcMinX);
    EXPECT_FLOAT_EQ(MaxOf(v, 0, 6, false), c.srcMaxX);
    EXPECT_FLOAT_EQ(MinOf(v, 0, 6, true), c.srcMinY);
    EXPECT_FLOAT_EQ(MaxOf(v, 0, 6, true), c.srcMaxY);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(v[6 + i].position.x, c.sx * v[i].position.x) << static_cast<int>(c.mode);
      EXPECT_FLOAT_EQ(v[6 + i].position.y, c.sy * v[i].position.y) << static_cast<int>(c.mode);
      // The copy keeps the texture coordinates of its source vertex; moving the positions alone is
      // what makes the picture appear mirrored.
      EXPECT_EQ(v[6 + i].uv0, v[i].uv0);
    }
    engine::DestroyImmediate(image->GetGameObject());
  }
}

// Compares the whole mesh with that of an identical image without the effect, indices included,
// since going through a vertex stream and back could reorder a mesh even when no vertex moves.
TEST_F(MirrorEffectsTest, ImageMirrorLeavesFilledAndInverseTiledImagesAlone) {
  struct Case {
    Image::Type type;
    ImgMode mode;
  };
  const Case cases[] = {{Image::Type::Filled, ImgMode::Horizontal},
                        {Image::Type::Tiled, ImgMode::HorizontalInverse},
                        {Image::Type::Tiled, ImgMode::VerticalInverse}};
  for (const Case& c : cases) {
    Image* plain = MakeImage({48, 16}, c.type, tile);
    Image* mirrored = MakeImage({48, 16}, c.type, tile);
    mirrored->GetGameObject()->AddComponent<OrvaneImgMirrorScript>()->SetMirrorMode(c.mode);
    engine::UI::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(mirrored->GetMesh().indices, plain->GetMesh().indices);
    ASSERT_EQ(mirrored->GetMesh().vertices.size(), plain->GetMesh().vertices.size());
    for (std::size_t i = 0; i < plain->GetMesh().vertices.size(); ++i) {
      EXPECT_EQ(mirrored->GetMesh().vertices[i].position, plain->GetMesh().vertices[i].position);
      EXPECT_EQ(mirrored->GetMesh().vertices[i].uv0, plain->GetMesh().vertices[i].uv0);
    }
  }
}

TEST_F(MirrorEffectsTest, SlicedImagesFoldAtTheCentreDroppingCollapsedTriangles) {
  // Nine slices of 6 stream vertices; the right column collapses onto the centre line.
  Image* image = MakeImage({100, 100}, Image::Type::Sliced, bordered);
  ASSERT_EQ(Stream(*image).size(), 54u);
  auto* effect = image->GetGameObject()->AddComponent<OrvaneImgMirrorScript>();
  std::vector<UIVertex> v = Stream(*image);
  ASSERT_EQ(v.size(), 72u);
  // Pressing leaves the left and middle columns, six slices or 36 vertices. The 18 of the right
  // column have no width any more and are dropped before copying, so the list ends at 72 and not
  // at 108.
  EXPECT_FLOAT_EQ(MaxOf(v, 0, 36, false), 0);
  EXPECT_FLOAT_EQ(MinOf(v, 36, 72, false), 0);
  EXPECT_FLOAT_EQ(MaxOf(v, 36, 72, false), 50);  // the mirrored left border
  // Vertical folds the lower part up onto the centre line (the source is above it).
  effect->SetMirrorMode(ImgMode::Vertical);
  v = Stream(*image);
  ASSERT_EQ(v.size(), 72u);
  EXPECT_FLOAT_EQ(MinOf(v, 0, 36, true), 0);

  // The graphic mirror presses left of the border into the half; a left border wider than half
  // the width folds everything right of the centre onto it.
  engine::Sprite* wide = engine::Sprite::New(texture, {0, 0, 128, 16}, {0.5f, 0.5f}, 100, {60, 4, 4, 4});
  Image* folded = MakeImage({100, 100}, Image::Type::Sliced, wide);
  folded->GetGameObject()->AddComponent<OrvaneMirrorScript>();
  v = Stream(*folded);
  ASSERT_EQ(v.size(), 36u);  // the left column's three slices and their mirror images
  EXPECT_FLOAT_EQ(MinOf(v, 0, 18, false), -50);
  EXPECT_FLOAT_EQ(MaxOf(v, 0, 18, false), 0);
}

TEST_F(MirrorEffectsTest, AlternateTilesFlip) {
  // Three tiles in a row: only the middle one's texture runs right to left; nothing moves.
  Image* plain = MakeImage({48, 16}, Image::Type::Tiled, tile);
  // The mode is left at its default, Horizontal, under which every second column is flipped.
  Image* image = MakeImage({48, 16}, Image::Type::Tiled, tile);
  image->GetGameObject()->AddComponent<OrvaneImgMirrorScript>();
  const std::vector<UIVertex> before = Stream(*plain);
  const std::vector<UIVertex> after = Stream(*image);
  ASSERT_EQ(after.size(), 18u);
  const engine::Vector4 inner = tile->GetInnerUV();
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].position, before[i].position);
    // Steps back to the first vertex of the triangle that holds i, for example 4 to 3. The
    // decision is made for each triangle, because vertices on the edge between two tiles have the
    // same x in both.
    const std::size_t t = i / 3 * 3;
    // Each triangle is half of a tile and spans its full width, so the middle of its bounds is the
    // tile's centre: -16, 0 or 16.
    const float centre = (MinOf(before, t, t + 3, false) + MaxOf(before, t, t + 3, false)) * 0.5f;
    const bool middle = centre > -8 && centre < 8;
    // Flipping reflects the coordinate inside the sprite's own range: with 0 to 0.125, a value of
    // 0 becomes 0.125 and the other way round.
    EXPECT_FLOAT_EQ(after[i].uv0.x, middle ? inner.x + inner.z - before[i].uv0.x : before[i].uv0.x) << i;
    EXPECT_FLOAT_EQ(after[i].uv0.y, before[i].uv0.y);
  }

  // The graphic mirror's Quarter flips both ways in an odd-odd tile and clears z and w there.
  Image* quarter = MakeImage({32, 32}, Image::Type::Tiled, tile);
  auto* effect = quarter->GetGameObject()->AddComponent<OrvaneMirrorScript>();
  effect->SetMirrorType(GfxMode::Quarter);
  // The mesh is built by hand and passed straight to ModifyMesh, so the order of the tiles and
  // their z and w values are known.
  engine::UI::VertexHelper helper;
  // x is the outer loop, so the quads come in the order (0, 0), (0, 1), (1, 0), (1, 1). At six
  // vertices each, tile (1, 0) starts at 12 and tile (1, 1) at 18.
  for (float x : {-16.0f, 0.0f}) {
    for (float y : {-16.0f, 0.0f}) {
      const UIVertex q[4] = {{{x, y, 0}, {}, {0.25f, 0.25f, 1, 1}},
                             {{x, y + 16, 0}, {}, {0.25f, 0.5f, 1, 1}},
                             {{x + 16, y + 16, 0}, {}, {0.5f, 0.5f, 1, 1}},
                             {{x + 16, y, 0}, {}, {0.5f, 0.25f, 1, 1}}};
      helper.AddUIVertexQuad(q);
    }
  }
  effect->ModifyMesh(helper);
  const auto& v = helper.Vertices();
  ASSERT_EQ(v.size(), 24u);
  // Tile (0, 0) keeps everything; tile (1, 1) (the last quad) has u and v flipped and no z, w.
  EXPECT_EQ(v[0].uv0, (engine::Vector4{0.25f, 0.25f, 1, 1}));
  const float u = 16.0f / 128, vMax = 16.0f / 128;
  // The reflection is not clamped: the inputs lie outside the sprite's range on purpose, and 0.125
  // - 0.25 gives -0.125.
  EXPECT_EQ(v[18].uv0, (engine::Vector4{u - 0.25f, vMax - 0.25f, 0, 0}));
  // Tile (1, 0) flips u only.
  EXPECT_EQ(v[12].uv0, (engine::Vector4{u - 0.25f, 0.25f, 0, 0}));
}

TEST_F(MirrorEffectsTest, TilesOfNoSizeAreNotFlipped) {
  // A sprite of no width makes the tile column non-finite: such tiles stay as they are.
  auto empty = std::make_shared<engine::Sprite>(
      std::static_pointer_cast<engine::Texture2D>(texture->shared_from_this()), engine::Rect{0, 0, 0, 16},
      engine::Vector2{0.5f, 0.5f});
  Image* image = MakeImage({48, 16}, Image::Type::Tiled, nullptr);
  image->SetSprite(empty.get());
  auto* effect = image->GetGameObject()->AddComponent<OrvaneImgMirrorScript>();
  for (ImgMode mode : {ImgMode::Horizontal, ImgMode::Vertical, ImgMode::Quarter}) {
    effect->SetMirrorMode(mode);
    // A single triangle is passed in directly, so the result depends only on the tile size taken
    // from the sprite and not on how the image builds its mesh.
    std::vector<UIVertex> list = {{{-20, -8, 0}, {}, {0.1f, 0.2f}}, {{-20, 8, 0}, {}, {0.1f, 0.3f}},
                                  {{30, 8, 0}, {}, {0.4f, 0.3f}}};
    const std::vector<UIVertex> before = list;
    // The call still reports success; only the flipping is left out.
    EXPECT_TRUE(effect->ApplyMirror(list));
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].uv0, before[i].uv0);
  }
  // The sprite is owned by a local pointer, while the image stays on the canvas, so the image lets
  // go of it before the test ends.
  image->SetSprite(nullptr);
}

// Here the source of a vertical mirror is the lower half, the opposite of the image mirror, so the
// source ends at 0 and the copy begins there.
TEST_F(MirrorEffectsTest, GraphicMirrorSourcesInTheLowerHalfAndTreatsOtherGraphicsAsSimple) {
  Image* image = MakeImage({100, 100}, Image::Type::Simple, tile);
  auto* effect = image->GetGameObject()->AddComponent<OrvaneMirrorScript>();
  effect->SetMirrorType(GfxMode::Vertical);
  std::vector<UIVertex> v = Stream(*image);
  ASSERT_EQ(v.size(), 12u);
  EXPECT_FLOAT_EQ(MaxOf(v, 0, 6, true), 0);
  EXPECT_FLOAT_EQ(MinOf(v, 6, 12, true), 0);
  effect->SetMirrorType(GfxMode::Quarter);
  EXPECT_EQ(Stream(*image).size(), 24u);

  // A filled image is rebuilt from its own stream: the same triangles.
  Image* filled = MakeImage({100, 100}, Image::Type::Filled, tile);
  // The image's own triangles are read before the effect is added and serve as the reference for
  // the rebuilt mesh.
  const std::vector<UIVertex> own = Stream(*filled);
  filled->GetGameObject()->AddComponent<OrvaneMirrorScript>();
  const std::vector<UIVertex> rebuilt = Stream(*filled);
  ASSERT_EQ(rebuilt.size(), own.size());
  for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(rebuilt[i].position, own[i].position);

  auto* text = ui_test::MakeUi<engine::UI::Text>("T", canvas->GetGameObject(), {0, 0, 100, 40});
  text->SetText("A");
  text->GetGameObject()->AddComponent<OrvaneMirrorScript>();
  // One character is a single quad, so the default mode gives six source vertices and six mirrored
  // ones.
  EXPECT_EQ(Stream(*text).size(), 12u);
}

// Only the plain modes double a size, since they show the sprite twice along an axis; the inverse
// modes report it unchanged.
TEST_F(MirrorEffectsTest, ImageMirrorDoublesPreferredSizesAlongMirroredAxes) {
  Image* image = MakeImage({100, 100}, Image::Type::Simple, tile);
  auto* effect = image->GetGameObject()->AddComponent<OrvaneImgMirrorScript>();
  // Read from the image itself, which does not include the effect's doubling. The sprite is
  // square, so this one number serves as the base for the height as well.
  const float own = image->GetPreferredWidth();
  ASSERT_GT(own, 0);
  struct Case {
    ImgMode mode;
    float width, height;
  };
  const Case cases[] = {{ImgMode::Horizontal, 2, 1}, {ImgMode::HorizontalInverse, 1, 1}, {ImgMode::Vertical, 1, 2},
                        {ImgMode::VerticalInverse, 1, 1}, {ImgMode::Quarter, 2, 2}};
  for (const Case& c : cases) {
    effect->SetMirrorMode(c.mode);
    EXPECT_FLOAT_EQ(effect->GetPreferredWidth(), own * c.width) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(effect->GetPreferredHeight(), own * c.height) << static_cast<int>(c.mode);
  }
  EXPECT_EQ(effect->GetMinWidth(), 0);
  EXPECT_EQ(effect->GetFlexibleHeight(), -1);
  // Writing the same mode marks nothing; another one does.
  engine::UI::Canvas::ForceUpdateCanvases();
  // The loop above ended on Quarter, so this writes the mode that is already set.
  effect->SetMirrorMode(ImgMode::Quarter);
  EXPECT_FALSE(image->IsVerticesDirty());
  effect->SetMirrorMode(ImgMode::Vertical);
  EXPECT_TRUE(image->IsVerticesDirty());
  auto* text = ui_test::MakeUi<engine::UI::Text>("T", canvas->GetGameObject(), {0, 0, 100, 40});
  // A text has no sprite to take a size from, so the effect reports 0.
  EXPECT_EQ(text->GetGameObject()->AddComponent<OrvaneImgMirrorScript>()->GetPreferredWidth(), 0);
}

}  // namespace
