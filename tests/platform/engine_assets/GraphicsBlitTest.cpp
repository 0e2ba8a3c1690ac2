// Drawing with a material into a render texture through the software draws that shaders register;
// plain full-screen copies sampled by the source's filter, and material passes that are recorded.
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

// Red channel of each texel, bottom row first.
std::vector<int> Reds(const RenderTexture& texture) {
  std::vector<int> reds;
  for (const Color32& texel : texture.GetTexels()) reds.push_back(texel.r);
  return reds;
}

TEST_F(GraphicsBlit, CopiesScaleTheSourceByItsFilterAndMaterialPassesAreRecorded) {
  Player player;
  const Color32 black{0, 0, 0, 255};
  const Color32 white{255, 255, 255, 255};
  Texture2D* ramp = Texture2D::New(2, 1);
  const std::vector<Color32> rampPixels = {black, white};
  ramp->SetPixels32(rampPixels);
  ramp->Apply(false, false);
  RenderTexture* wide = RenderTexture::New(4, 1, 0);
  struct Case {
    FilterMode filter;
    std::vector<int> reds;
  };
  // Bilinear samples at the target's texel centres: 1/4 and 3/4 of the way between the two.
  for (const Case& c : {Case{FilterMode::Point, {0, 0, 255, 255}}, Case{FilterMode::Bilinear, {0, 64, 191, 255}}}) {
    ramp->SetFilterMode(c.filter);
    ASSERT_TRUE(Graphics::Blit(ramp, wide));
    EXPECT_EQ(Reds(*wide), c.reds) << static_cast<int>(c.filter);
  }
  // Down to one texel and back onto itself; a render texture is a source too.
  RenderTexture* one = RenderTexture::New(1, 1, 0);
  ASSERT_TRUE(Graphics::Blit(wide, one));
  EXPECT_EQ(Reds(*one), (std::vector<int>{128}));
  ASSERT_TRUE(Graphics::Blit(wide, wide));
  EXPECT_EQ(Reds(*wide), (std::vector<int>{0, 64, 191, 255}));

  // A pass runs no shader, not even one with a software draw: the target gets the plain copy.
  Graphics::ClearRecordedPasses();
  Material* fill = Fill();
  ramp->SetFilterMode(FilterMode::Point);
  ASSERT_TRUE(Graphics::Blit(ramp, wide, fill, 2));
  EXPECT_EQ(Reds(*wide), (std::vector<int>{0, 0, 255, 255}));
  ASSERT_EQ(Graphics::GetRecordedPasses().size(), 1u);
  const Graphics::RecordedPass pass = Graphics::GetRecordedPasses()[0];
  EXPECT_EQ(pass.sourceId, ramp->GetInstanceID());
  EXPECT_EQ(pass.targetId, wide->GetInstanceID());
  EXPECT_EQ(pass.materialId, fill->GetInstanceID());
  EXPECT_EQ(pass.pass, 2);
  EXPECT_EQ(pass.targetWidth, 4);
  EXPECT_EQ(pass.targetHeight, 1);

  // Bad input draws and records nothing; the record keeps only the latest passes.
  RenderTexture* notCreated = RenderTexture::New(2, 2, 0);
  EXPECT_FALSE(Graphics::Blit(ramp, wide, nullptr, 0));
  EXPECT_FALSE(Graphics::Blit(nullptr, wide, fill, 0));
  EXPECT_FALSE(Graphics::Blit(ramp, nullptr, fill, 0));
  EXPECT_FALSE(Graphics::Blit(ramp, nullptr));
  EXPECT_FALSE(Graphics::Blit(notCreated, wide));
  EXPECT_EQ(Graphics::GetRecordedPasses().size(), 1u);
  for (std::size_t i = 0; i < Graphics::kRecordedPasses + 5; ++i) Graphics::Blit(ramp, one, fill, static_cast<int>(i));
  ASSERT_EQ(Graphics::GetRecordedPasses().size(), Graphics::kRecordedPasses);
  EXPECT_EQ(Graphics::GetRecordedPasses().back().pass, static_cast<int>(Graphics::kRecordedPasses + 4));
  Graphics::ClearRecordedPasses();
  EXPECT_TRUE(Graphics::GetRecordedPasses().empty());
}

}  // namespace
