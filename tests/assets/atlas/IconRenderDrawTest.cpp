// The atlases' icon draw: the software draw of the icon render shader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "assets/atlas/RenderTextureAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"

namespace {
using namespace engine;
using club::RenderTextureAtlas;

constexpr Color32 Grey{9, 9, 9, 9};

// A 2 x 2 texture: bottom row a, b; top row c, d.
Texture2D* Quad(Color32 a, Color32 b, Color32 c, Color32 d) {
  Texture2D* texture = Texture2D::New(2, 2);
  const std::vector<Color32> pixels = {a, b, c, d};
  texture->SetPixels32(pixels);
  texture->Apply(false, true);  // drawing needs no readable source
  return texture;
}

Material* IconRender(Vector4 rect) {
  static std::shared_ptr<Shader> shader = std::make_shared<Shader>(
      RenderTextureAtlas::IconRenderShaderName,
      std::vector<ShaderProperty>{{RenderTextureAtlas::DrawRectProperty, ShaderPropertyType::Vector}});
  Material* material = Material::New(shader.get());
  material->SetVector(RenderTextureAtlas::DrawRectProperty, rect);
  return material;
}

std::vector<Color32> Texels(const RenderTexture& target) {
  return {target.GetTexels().begin(), target.GetTexels().end()};
}

class IconRenderDraw : public ::testing::Test {
 protected:
  void SetUp() override { RenderTextureAtlas::InstallIconRenderDraw(); }
};

TEST_F(IconRenderDraw, PaintsTheSourceIntoTheRectangleAndNothingElse) {
  Player player;
  const Color32 a{255, 0, 0, 255}, b{0, 255, 0, 255}, c{0, 0, 255, 255}, d{0, 0, 0, 0};
  Texture2D* source = Quad(a, b, c, d);
  RenderTexture* target = RenderTexture::New(8, 4, 0);
  ASSERT_TRUE(target->Create());
  for (Color32& texel : target->GetTexels()) texel = Grey;
  const auto before = target->GetContentVersion();
  // Texels 2..5 across, 0..1 up: each source texel covers 2 x 1 target texels, the transparent
  // one included (the draw replaces, it does not blend).
  ASSERT_TRUE(Graphics::Blit(source, target, IconRender({0.25f, 0.0f, 0.75f, 0.5f})));
  EXPECT_GT(target->GetContentVersion(), before);
  const Color32 _ = Grey;
  const std::vector<Color32> expected = {_, _, a, a, b, b, _, _,  // row 0
                                         _, _, c, c, d, d, _, _,  // row 1
                                         _, _, _, _, _, _, _, _,  //
                                         _, _, _, _, _, _, _, _};
  EXPECT_EQ(Texels(*target), expected);

  // A rectangle reaching past the target is cut at its edges; a source drawn into itself reads its
  // content from before the draw.
  ASSERT_TRUE(Graphics::Blit(source, target, IconRender({0.875f, 0.75f, 1.125f, 1.25f})));
  EXPECT_EQ(target->GetTexels()[3 * 8 + 7], a);
  ASSERT_TRUE(Graphics::Blit(target, target, IconRender({0.0f, 0.0f, 0.5f, 0.5f})));
  EXPECT_EQ(target->GetTexels()[0], Grey);
  EXPECT_EQ(target->GetTexels()[3], Grey);
}

TEST_F(IconRenderDraw, NothingIsDrawnWithBadInput) {
  Player player;
  Texture2D* source = Quad(Grey, Grey, Grey, Grey);
  RenderTexture* target = RenderTexture::New(4, 4, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float huge = std::numeric_limits<float>::max();
  EXPECT_FALSE(Graphics::Blit(nullptr, target, IconRender({0, 0, 1, 1})));
  EXPECT_FALSE(Graphics::Blit(source, nullptr, IconRender({0, 0, 1, 1})));
  // Rectangles that are empty, inverted or not finite draw nothing (the surface is made, though).
  for (const Vector4& rect : {Vector4{0.5f, 0.5f, 0.5f, 1}, Vector4{1, 1, 0, 0}, Vector4{nan, 0, 1, 1},
                              Vector4{-huge, -huge, huge, 0.5f}}) {
    EXPECT_TRUE(Graphics::Blit(source, target, IconRender(rect)));
  }
  ASSERT_TRUE(target->IsCreated());
  int painted = 0;
  for (const Color32& texel : target->GetTexels()) painted += texel == Grey ? 1 : 0;
  // Only the huge rectangle paints: the lower half, clamped to the target.
  EXPECT_EQ(painted, 8);
  Ref<RenderTexture> gone(target);
  DestroyImmediate(target);
  EXPECT_FALSE(Graphics::Blit(source, gone.Get(), IconRender({0, 0, 1, 1})));
}

}  // namespace
