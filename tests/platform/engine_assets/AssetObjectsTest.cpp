// Asset objects made at run time: run-time types, textures and PNG, sprites, materials, render
// textures, animator overrides, manifests and data assets.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AssetBundleManifest.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/support/ConsoleCapture.h"

namespace {
using namespace engine;

TEST(AssetTypes, ExactTypeAndDerivedTypeAreDifferentQuestions) {
  RegisterAssetTypes();
  Texture2D* texture = Texture2D::New(2, 2);
  RenderTexture* target = RenderTexture::New(4, 4, 0);
  const TypeInfo* textureType = TypeRegistry::Instance().FindByFullName("engine.Texture");
  const TypeInfo* texture2DType = TypeRegistry::Instance().FindByFullName("engine.Texture2D");
  ASSERT_NE(textureType, nullptr);
  ASSERT_NE(texture2DType, nullptr);
  EXPECT_TRUE(IsA(texture, textureType));
  EXPECT_FALSE(IsExactly(texture, textureType));
  EXPECT_TRUE(IsExactly(texture, texture2DType));
  EXPECT_FALSE(IsA(target, texture2DType));
  EXPECT_TRUE(IsA<Texture>(target));
  EXPECT_FALSE(IsExactly<Texture>(target));
  EXPECT_EQ(TypeRegistry::Instance().TypeOf(target)->GetFullName(), "engine.RenderTexture");
  Destroy(texture);
  Destroy(target);
}

TEST(Texture2DTest, PixelsPngRoundTripAndNonReadable) {
  test_support::ConsoleCapture console(false);
  Texture2D* texture = Texture2D::New(3, 2);
  texture->SetPixel(0, 0, {1, 0, 0, 1});
  texture->SetPixel(2, 1, {0, 0, 1, 0.5f});
  texture->Apply();
  const auto png = texture->EncodeToPNG();
  ASSERT_TRUE(PngCodec::LooksLikePng(png));

  Texture2D* copy = Texture2D::New(2, 2);
  ASSERT_TRUE(copy->LoadImage(png));
  EXPECT_EQ(copy->GetWidth(), 3);
  EXPECT_EQ(copy->GetHeight(), 2);
  EXPECT_EQ(copy->GetPixels32(), texture->GetPixels32());
  EXPECT_EQ(ToColor32(copy->GetPixel(2, 1)), (Color32{0, 0, 255, 128}));

  copy->MakeNonReadable();
  EXPECT_FALSE(copy->IsReadable());
  EXPECT_TRUE(copy->GetPixels32().empty());
  EXPECT_TRUE(copy->EncodeToPNG().empty());
  EXPECT_EQ(copy->GetTexels().size(), 6u);  // kept for drawing
  EXPECT_GE(console.CountContaining(LogType::Error, "is not readable"), 2u);

  // RGB24 drops alpha on writes and encodes three channels.
  Texture2D* rgb = Texture2D::New(1, 1, TextureFormat::RGB24);
  rgb->SetPixel(0, 0, {0.5f, 0.5f, 0.5f, 0});
  EXPECT_EQ(rgb->GetPixels32()[0].a, 255);
}

TEST(Texture2DTest, BytesThatDoNotDecodeLeaveTheTextureAsItWas) {
  Texture2D* texture = Texture2D::New(2, 2);
  texture->SetPixel(1, 1, {0, 1, 0, 1});
  auto png = PngCodec::Encode(4, 4, std::vector<Color32>(16, Color32{1, 2, 3, 4}), true);
  const std::vector<std::vector<std::uint8_t>> broken = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 8),   // signature only
      std::vector<std::uint8_t>(png.begin(), png.begin() + 40),  // cut inside the header chunks
      std::vector<std::uint8_t>(png.begin(), png.end() - 20),    // cut inside the data
  };
  for (const auto& bytes : broken) {
    EXPECT_FALSE(texture->LoadImage(bytes)) << bytes.size();
    EXPECT_EQ(texture->GetWidth(), 2);
    EXPECT_EQ(ToColor32(texture->GetPixel(1, 1)), (Color32{0, 255, 0, 255}));
  }
  // A header that claims a huge image is refused before any pixel memory is taken.
  auto huge = png;
  huge[16] = 0x7f;  // width high byte
  std::string error;
  EXPECT_FALSE(PngCodec::Decode(huge, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Texture2DTest, ReadPixelsCopiesTheScreenImage) {
  std::vector<Color32> screen(4 * 3);
  for (int i = 0; i < 12; ++i) screen[i] = {static_cast<std::uint8_t>(i), 0, 0, 255};
  ScreenPixels::SetSource([&] { return ScreenImage{4, 3, screen}; });
  Texture2D* shot = Texture2D::New(3, 2, TextureFormat::RGB24);
  shot->ReadPixels(Rect(2, 1, 3, 2), 0, 0);
  const auto pixels = shot->GetPixels32();
  EXPECT_EQ(pixels[0].r, 6);                      // screen (2,1)
  EXPECT_EQ(pixels[1].r, 7);                      // screen (3,1)
  EXPECT_EQ(pixels[2], (Color32{0, 0, 0, 255}));  // outside the screen
  EXPECT_EQ(pixels[3].r, 10);                     // screen (2,2)
  ScreenPixels::SetSource(nullptr);
  EXPECT_EQ(Texture2D::GetWhiteTexture(), Texture2D::GetWhiteTexture());
  EXPECT_EQ(Texture2D::GetWhiteTexture()->GetTexels()[0], (Color32{255, 255, 255, 255}));
}

TEST(SpriteTest, RectanglesOfATexture) {
  test_support::ConsoleCapture console(false);
  Texture2D* texture = Texture2D::New(64, 32);
  Sprite* sprite = Sprite::New(texture, Rect(16, 0, 32, 16), Vector2(0, 1));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture(), texture);
  EXPECT_EQ(sprite->GetNativeSize(), Vector2(32, 16));
  EXPECT_EQ(sprite->GetPivot(), Vector2(0, 16));
  EXPECT_EQ(Sprite::New(texture, Rect(40, 0, 32, 16)), nullptr);
  EXPECT_EQ(Sprite::New(nullptr, Rect(0, 0, 1, 1)), nullptr);
  DestroyImmediate(texture);
  EXPECT_EQ(sprite->GetTexture(), nullptr);
}

TEST(MaterialTest, PropertiesDefaultsAndCopies) {
  auto shader = std::make_shared<Shader>(
      "Custom/UI/Lerp",
      std::vector<ShaderProperty>{{"_Lerp", ShaderPropertyType::Float, 1.0f, {}, {}},
                                  {"_Color", ShaderPropertyType::Color, 0, {1, 1, 1, 1}, {}},
                                  {"_MainTex", ShaderPropertyType::Texture, 0, {}, {}}});
  AssetStore::Instance().Track(shader);
  EXPECT_EQ(Shader::Find("Custom/UI/Lerp"), shader.get());
  Material* material = Material::New(shader.get());
  EXPECT_TRUE(material->HasProperty("_Lerp"));
  EXPECT_FALSE(material->HasProperty("_Other"));
  EXPECT_EQ(material->GetFloat("_Lerp"), 1.0f);
  EXPECT_EQ(material->GetMainColor(), (Color{1, 1, 1, 1}));
  material->SetFloat("_Lerp", 0.3f);
  material->SetFloat("_Other", 2);
  EXPECT_TRUE(material->HasProperty("_Other"));
  Texture2D* texture = Texture2D::New(1, 1);
  material->SetMainTexture(texture);

  // Texture placement per property: identity until set, carried into copies.
  EXPECT_EQ(material->GetTextureScale("_LightTex"), (Vector2{1, 1}));
  EXPECT_EQ(material->GetTextureOffset("_LightTex"), (Vector2{0, 0}));
  material->SetTextureOffset("_LightTex", {0.5f, 0});
  material->SetTextureScale("_LightTex", {2, 2});
  EXPECT_EQ(material->GetTextureOffset("_LightTex"), (Vector2{0.5f, 0}));
  EXPECT_EQ(material->GetTextureScale("_LightTex"), (Vector2{2, 2}));
  EXPECT_EQ(material->GetTextureScale("_MainTex"), (Vector2{1, 1})) << "each property on its own";

  Material* copy = Material::NewCopy(*material);
  EXPECT_EQ(copy->GetTextureOffset("_LightTex"), (Vector2{0.5f, 0}));
  copy->SetTextureOffset("_LightTex", {-1, 0});
  EXPECT_EQ(material->GetTextureOffset("_LightTex"), (Vector2{0.5f, 0}));
  EXPECT_NE(copy, material);
  EXPECT_EQ(copy->GetShader(), material->GetShader());
  EXPECT_EQ(copy->GetFloat("_Lerp"), 0.3f);
  EXPECT_EQ(copy->GetMainTexture(), texture);
  copy->SetFloat("_Lerp", 0);
  EXPECT_EQ(material->GetFloat("_Lerp"), 0.3f);

  Material* bare = Material::New(nullptr);  // a missing shader
  EXPECT_FALSE(bare->HasProperty("_Lerp"));
  bare->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_TRUE(bare->HasProperty("_Color"));
  Destroy(material);
  Destroy(copy);
  Destroy(bare);
}

TEST(RenderTextureTest, CreateLossAndRelease) {
  RenderTexture* target = RenderTexture::New(8, 4, 0);
  EXPECT_FALSE(target->IsCreated());
  EXPECT_TRUE(target->GetTexels().empty());
  ASSERT_TRUE(target->Create());
  EXPECT_EQ(target->GetTexels().size(), 32u);
  EXPECT_FALSE(target->SetSize(16, 16));  // not while it exists
  target->GetTexels()[0] = {9, 9, 9, 9};
  target->DiscardContents();
  EXPECT_TRUE(target->IsCreated());
  target->SimulateContentLoss();
  EXPECT_FALSE(target->IsCreated());
  ASSERT_TRUE(target->Create());
  EXPECT_EQ(target->GetTexels()[0], Color32{});
  target->Release();
  EXPECT_TRUE(target->SetSize(16, 16));
  EXPECT_FALSE(RenderTexture::New(0, 4, 0)->Create());
}

TEST(AnimatorOverrideTest, OverridesByOriginalName) {
  auto walk =
      std::make_shared<AnimationClip>("walk", 1.0f, 30, WrapMode::Loop, false, nlohmann::json::object());
  auto run =
      std::make_shared<AnimationClip>("run", 0.5f, 30, WrapMode::Loop, false, nlohmann::json::object());
  auto jump =
      std::make_shared<AnimationClip>("jump", 0.8f, 30, WrapMode::Once, false, nlohmann::json::object());
  auto base = std::make_shared<AnimatorController>("base", std::vector{walk, run}, nlohmann::json::object());
  AnimatorOverrideController overrides("over", base);
  EXPECT_EQ(overrides.Get("walk"), walk.get());
  EXPECT_TRUE(overrides.Set("walk", jump));
  EXPECT_FALSE(overrides.Set("swim", jump));
  EXPECT_EQ(overrides.Get("walk"), jump.get());
  EXPECT_EQ(overrides.GetAnimationClips(), (std::vector<AnimationClip*>{jump.get(), run.get()}));
  EXPECT_TRUE(overrides.Set("walk", nullptr));
  EXPECT_EQ(overrides.Get("walk"), walk.get());
  EXPECT_TRUE(walk->IsLooping());
  EXPECT_FALSE(jump->IsLooping());
}

TEST(ManifestTest, DependenciesAreTransitiveOnceAndCycleSafe) {
  std::string error;
  auto manifest = AssetBundleManifest::FromJson(nlohmann::json::parse(R"({"bundles": {
      "a": {"hash": "000102030405060708090a0b0c0d0e0f", "dependencies": ["b", "c"]},
      "b": {"dependencies": ["c", "d"]},
      "c": {"dependencies": ["a"]},
      "d": {}}})"),
                                                &error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(manifest->GetDirectDependencies("a"), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(manifest->GetAllDependencies("a"), (std::vector<std::string>{"c", "d", "b"}));
  EXPECT_EQ(manifest->GetAllDependencies("c"), (std::vector<std::string>{"d", "b", "a"}));
  EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
  EXPECT_EQ(manifest->GetAssetBundleHash("a").ToString(), "000102030405060708090a0b0c0d0e0f");
  EXPECT_FALSE(manifest->GetAssetBundleHash("d").IsValid());
  auto again = AssetBundleManifest::FromJson(manifest->ToJson(), &error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetAllDependencies("a"), manifest->GetAllDependencies("a"));
  for (const char* bad :
       {R"({})", R"({"bundles": {"a": {"hash": "xyz"}}})", R"({"bundles": {"a": {"dependencies": [1]}}})"}) {
    EXPECT_FALSE(AssetBundleManifest::FromJson(nlohmann::json::parse(bad), &error)) << bad;
  }
}

}  // namespace
