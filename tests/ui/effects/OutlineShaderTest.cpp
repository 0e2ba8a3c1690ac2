// The shader outline: grown triangles with widened texture coordinates and the unexpanded texture
// rectangle, the material and canvas channels at enabling, and what happens without a graphic or
// without the shader.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/ui/Image.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/OutlineShaderEffect.h"

namespace {

using club::OutlineShaderEffect;
using engine::UI::UIVertex;
using ui_components_test::Near;

// Feeds hand-written vertex lists to the static ExpandTriangles first, then runs the effect as a
// component on an image in the fixture's canvas. Each expected number follows from the geometry: a
// vertex moves by the outline width away from the triangle's centre on both axes, and uv0 moves in
// the same proportion. The component tests depend on whether AddShader ran before the effect was
// enabled, because enabling is when the shader is looked up. Mesh results are read after
// ForceUpdateCanvases, which rebuilds the graphic.
constexpr int kUv1 = static_cast<int>(engine::UI::AdditionalCanvasShaderChannels::TexCoord1);
constexpr int kUv2 = static_cast<int>(engine::UI::AdditionalCanvasShaderChannels::TexCoord2);

class OutlineShaderTest : public ui_components_test::UiComponentsTest {
 protected:
  ~OutlineShaderTest() override {
    // The shader sits in the AssetStore instance that the tests share, so it is removed here. If
    // it stayed, the test that expects the "No Shader!" warning would depend on the order in which
    // the tests run.
    if (shader_ != nullptr) engine::DestroyImmediate(shader_);
  }
  void AddShader() {
    // Registered under the effect's own ShaderName, the key by which enabling finds it. The two
    // declared properties are the ones read back from the material later.
    shader_ = engine::AssetStore::Instance().Adopt(std::make_shared<engine::Shader>(
        OutlineShaderEffect::ShaderName,
        std::vector<engine::ShaderProperty>{{"_OutlineColor", engine::ShaderPropertyType::Color},
                                            {"_OutlineWidth", engine::ShaderPropertyType::Float}}));
  }
  engine::Shader* shader_ = nullptr;
};

TEST_F(OutlineShaderTest, AGlyphQuadGrowsWithItsTextureAndKeepsItsRectangle) {
  std::vector<UIVertex> list;
  engine::UI::VertexHelper helper;
  const UIVertex quad[4] = {{{0, 0, 0}, {}, {0, 0}}, {{0, 20, 0}, {}, {0, 1}}, {{10, 20, 0}, {}, {1, 1}},
                            {{10, 0, 0}, {}, {1, 0}}};
  helper.AddUIVertexQuad(quad);
  helper.GetUIVertexStream(list);
  // With width 2, the 10 by 20 quad grows to 14 by 24 around its centre (5, 10). The texture spans
  // 1 over each side, so uv0 widens by 2/10 = 0.2 in x and 2/20 = 0.1 in y.
  OutlineShaderEffect::ExpandTriangles(list, 2);
  ASSERT_EQ(list.size(), 6u);
  for (const UIVertex& v : list) {
    // Sides are told apart by the middle of the original quad. Growth never carries a vertex
    // across it, so the test still identifies the corner after the expansion.
    const bool right = v.position.x > 5, top = v.position.y > 10;
    EXPECT_TRUE(Near(v.position, {right ? 12.0f : -2.0f, top ? 22.0f : -2.0f, 0}));
    EXPECT_NEAR(v.uv0.x, right ? 1.2f : -0.2f, 1e-6f);
    EXPECT_NEAR(v.uv0.y, top ? 1.1f : -0.1f, 1e-6f);
    // uv1 holds the smallest and uv2 the largest texture coordinate from before the widening. Both
    // triangles of the quad span the full texture, so the six vertices agree on the rectangle.
    EXPECT_EQ(v.uv1, (engine::Vector4{0, 0, 0, 0}));
    EXPECT_EQ(v.uv2, (engine::Vector4{1, 1, 0, 0}));
  }
}

TEST_F(OutlineShaderTest, CentreLinesAndEdgesOfNoLength) {
  // A vertex on the centre line moves by -w on that axis.
  std::vector<UIVertex> list = {{{0, 0, 0}, {}, {0, 0}}, {{10, 0, 0}, {}, {1, 0}}, {{5, 10, 0}, {}, {0.5f, 1}}};
  OutlineShaderEffect::ExpandTriangles(list, 1);
  // The x range 0 to 10 has its centre at 5, exactly where this vertex lies, so x goes from 5 to
  // 4. Its y of 10 is above the centre, so it goes up to 11.
  EXPECT_TRUE(Near(list[2].position, {4, 11, 0}));
  // A triangle with a corner repeated keeps its texture coordinates, all finite; a trailing
  // partial triangle is left alone.
  list = {{{3, 3, 0}, {}, {0.3f, 0.3f}}, {{3, 3, 0}, {}, {0.3f, 0.3f}}, {{9, 9, 0}, {}, {0.9f, 0.9f}},
          {{1, 1, 0}, {}, {0.1f, 0.1f}}};
  OutlineShaderEffect::ExpandTriangles(list, 1);
  EXPECT_EQ(list[0].uv0, (engine::Vector4{0.3f, 0.3f, 0, 0}));
  EXPECT_EQ(list[2].uv0, (engine::Vector4{0.9f, 0.9f, 0, 0}));
  // Positions still grow when the texture coordinates cannot be scaled: (9, 9) lies above the
  // centre on both axes and moves by 1 on each.
  EXPECT_TRUE(Near(list[2].position, {10, 10, 0}));
  EXPECT_EQ(list[2].uv2, (engine::Vector4{0.9f, 0.9f, 0, 0}));
  EXPECT_EQ(list[3].position, (engine::Vector3{1, 1, 0}));
  EXPECT_EQ(list[3].uv1, (engine::Vector4{}));
}

TEST_F(OutlineShaderTest, EnablingMakesAMaterialAndOpensTheCanvasChannels) {
  AddShader();
  auto* image = ui_test::MakeUi<engine::UI::Image>("I", canvas->GetGameObject(), {0, 0, 10, 20});
  // The object is inactive while the effect is added and configured, so enabling happens at
  // SetActive(true) and the material picks up the colour and width set here.
  image->GetGameObject()->SetActive(false);
  auto* effect = image->GetGameObject()->AddComponent<OutlineShaderEffect>();
  effect->OutlineColor = {1, 0, 0, 1};
  effect->OutlineWidth = 3;
  // One channel is open beforehand, so the later check shows that enabling adds TexCoord1 and
  // TexCoord2 to the existing flags and does not replace them.
  canvas->SetAdditionalShaderChannels(static_cast<int>(engine::UI::AdditionalCanvasShaderChannels::Normal));
  image->GetGameObject()->SetActive(true);
  engine::Material* first = image->GetMaterialOverride();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, effect->GetMadeMaterial());
  EXPECT_EQ(first->GetName(), "tmpMat");
  EXPECT_EQ(first->GetShader(), shader_);
  EXPECT_EQ(first->GetColor("_OutlineColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(first->GetFloat("_OutlineWidth"), 3);
  EXPECT_EQ(canvas->GetAdditionalShaderChannels(),
            kUv1 | kUv2 | static_cast<int>(engine::UI::AdditionalCanvasShaderChannels::Normal));
  engine::UI::Canvas::ForceUpdateCanvases();
  // The 10 by 20 image is centred on its pivot, so its first corner is (-5, -10), and width 3
  // moves it to (-8, -13).
  EXPECT_TRUE(Near(image->GetMesh().vertices[0].position, {-8, -13, 0}));

  // Enabling again makes a new material; the one made before goes at the end of the frame.
  effect->SetEnabled(false);
  effect->SetEnabled(true);
  engine::Material* second = image->GetMaterialOverride();
  EXPECT_NE(second, first);
  // The reference is taken while the old material still exists. After the tick it reports the
  // destruction, which the raw pointer cannot do.
  const engine::Ref<engine::Material> previous(first);
  player.Tick(1);
  EXPECT_EQ(previous.Get(), nullptr);
  EXPECT_TRUE(engine::IsAlive(second));

  // Disabled, the effect leaves its material on the graphic and still grows the mesh that material reads.
  effect->SetEnabled(false);
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(image->GetMaterialOverride(), second);
  EXPECT_TRUE(Near(image->GetMesh().vertices[0].position, {-8, -13, 0}));
  EXPECT_NE(image->GetMesh().vertices[0].uv2, (engine::Vector4{})) << "the texture rectangle stays";
}

TEST_F(OutlineShaderTest, WithoutShaderOrGraphicItWarnsAndLeavesThingsAlone) {
  auto* image = ui_test::MakeUi<engine::UI::Image>("I", canvas->GetGameObject(), {0, 0, 10, 20});
  auto* effect = image->GetGameObject()->AddComponent<OutlineShaderEffect>();
  effect->OutlineWidth = 1;
  // The object was active when the effect was added, so enabling already ran inside AddComponent
  // and found no shader. The width set afterwards still counts, since the mesh is built later:
  // (-5, -10) becomes (-6, -11).
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "No Shader!"), 1u);
  EXPECT_EQ(image->GetMaterialOverride(), nullptr);
  EXPECT_EQ(canvas->GetAdditionalShaderChannels(), 0);
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(Near(image->GetMesh().vertices[0].position, {-6, -11, 0}));  // still grown

  auto* bare = ui_test::MakeUi<engine::RectTransform>("Bare", canvas->GetGameObject(), {0, 0, 10, 10});
  // A RectTransform alone gives the effect no graphic to work on, which must end in a warning and
  // not in a null access.
  bare->GetGameObject()->AddComponent<OutlineShaderEffect>();
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "No Graphic Component !"), 1u);
}

}  // namespace
