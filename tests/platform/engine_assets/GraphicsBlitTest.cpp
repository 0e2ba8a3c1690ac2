// Drawing with a material into a render texture through the software draws that shaders register.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"

namespace {
using namespace engine;

constexpr Color32 Grey{9, 9, 9, 9};

// A shader of the test's own, whose draw paints the whole target with the source's first texel.
const std::string kFillShader = "Test/Fill";

// A 2 x 2 texture: bottom row a, b; top row c, d.
Texture2D* Quad(Color32 a, Color32 b, Color32 c, Color32 d) {
  Texture2D* texture = Texture2D::New(2, 2);
  const std::vector<Color32> pixels = {a, b, c, d};
  texture->SetPixels32(pixels);
  texture->Apply(false, true);  // drawing needs no readable source
  return texture;
}

Material* Fill() {
  static std::shared_ptr<Shader> shader = std::make_shared<Shader>(kFillShader, std::vector<ShaderProperty>{});
  return Material::New(shader.get());
}

class GraphicsBlit : public ::testing::Test {
 protected:
  void SetUp() override {
    Graphics::SetShaderDraw(kFillShader, [](const Texture& source, RenderTexture& target, const Material&) {
      const auto* texture = dynamic_cast<const Texture2D*>(&source);
      if (texture == nullptr || texture->GetTexels().empty()) return;
      for (Color32& texel : target.GetTexels()) texel = texture->GetTexels()[0];
    });
  }
  void TearDown() override { Graphics::SetShaderDraw(kFillShader, nullptr); }
};

TEST_F(GraphicsBlit, ARegisteredDrawPaintsTheTargetItMakes) {
  Player player;
  const Color32 red{255, 0, 0, 255};
  Texture2D* source = Quad(red, red, red, red);
  RenderTexture* target = RenderTexture::New(4, 2, 0);
  const auto before = target->GetContentVersion();
  ASSERT_TRUE(Graphics::Blit(source, target, Fill()));
  ASSERT_TRUE(target->IsCreated());
  EXPECT_GT(target->GetContentVersion(), before);
  for (const Color32& texel : target->GetTexels()) EXPECT_EQ(texel, red);
}

TEST_F(GraphicsBlit, NothingIsDrawnWithoutASoftwareDrawOrWithBadInput) {
  Player player;
  Texture2D* source = Quad(Grey, Grey, Grey, Grey);
  RenderTexture* target = RenderTexture::New(4, 4, 0);
  auto other = std::make_shared<Shader>("Custom/Unknown", std::vector<ShaderProperty>{});
  EXPECT_FALSE(Graphics::Blit(source, target, Material::New(other.get())));
  EXPECT_FALSE(Graphics::Blit(source, target, Material::New(nullptr)));
  EXPECT_FALSE(Graphics::Blit(source, target, nullptr));
  EXPECT_FALSE(Graphics::Blit(nullptr, target, Fill()));
  EXPECT_FALSE(Graphics::Blit(source, nullptr, Fill()));

  // A draw of one's own for another shader name; removing it ends the drawing again.
  int calls = 0;
  Graphics::SetShaderDraw("Custom/Unknown", [&](const Texture&, RenderTexture&, const Material&) { ++calls; });
  EXPECT_TRUE(Graphics::HasShaderDraw("Custom/Unknown"));
  EXPECT_TRUE(Graphics::Blit(source, target, Material::New(other.get())));
  Graphics::SetShaderDraw("Custom/Unknown", nullptr);
  EXPECT_FALSE(Graphics::Blit(source, target, Material::New(other.get())));
  EXPECT_EQ(calls, 1);
  Ref<RenderTexture> gone(target);
  DestroyImmediate(target);
  EXPECT_FALSE(Graphics::Blit(source, gone.Get(), Fill()));
}

}  // namespace
