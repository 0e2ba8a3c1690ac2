// Skeleton data, an atlas asset and a template with a skeleton component packed by bundletool and
// read back through the engine's bundles.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/AtlasAsset.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonAssets.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "tests/platform/skeleton/SkeletonFixture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"
#include "tools/bundletool/BundleBuilder.h"

namespace {

using nlohmann::json;

// Creates the parent folders first, since opening a stream does not make them. Binary mode keeps
// the text byte for byte, and the temporary stream closes at the end of the statement, so the file
// is complete before the bundle is built.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Encodes a plain opaque white image. The tests compare textures by identity and never look at
// pixels, so only the size matters, and it should agree with the page size in the atlas.
void WritePng(const std::filesystem::path& path, int width, int height) {
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(width * height),
                                      engine::Color32{255, 255, 255, 255});
  const auto bytes = engine::PngCodec::Encode(width, height, pixels, true);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One 64 x 32 page with an upright region and a turned one. The name hand_plain is the path the
// hero's default skin gives its hand, while digit_1 serves the atlas asset that is loaded by
// itself.
constexpr const char* kAtlasJson = R"({"pages": [{"name": "hero.png", "width": 64, "height": 32, "regions": [
  {"name": "hand_plain", "x": 0, "y": 0, "width": 8, "height": 8},
  {"name": "digit_1", "x": 8, "y": 0, "width": 10, "height": 20, "rotation": 90}]}]})";

// Gives each test its own source tree, packed and loaded as one bundle. The files refer to each
// other by source path, so loading one asset exercises the links behind it: the template leads to
// the data asset and material, and these lead to the skeleton, atlas, shader and image.
class SkeletonBundleTest : public ::testing::Test {
 protected:
  // The order matters: types are registered first, every source file is written next, then the
  // build runs, and the bundle is loaded last. A failed load shows up as a null bundle, which the
  // first test asserts on.
  SkeletonBundleTest() {
    skeleton::RegisterSkeletonTypes();
    const auto src = dir.Path() / "src";
    Write(src / "Assets/Arts/ui/spine/hero.skel.bytes", skeleton_test::kHeroJson);
    Write(src / "Assets/Arts/ui/spine/hero.atlas.txt", kAtlasJson);
    // Valid JSON whose bone name is a number. The mistake comes out when the skeleton is parsed,
    // not when the bundle is built or the asset is loaded.
    Write(src / "Assets/Arts/ui/spine/broken.skel.bytes", "{\"bones\": [{\"name\": 1}]}");
    WritePng(src / "Assets/Arts/ui/spine/hero.png", 64, 32);
    Write(src / "Assets/Shaders/Skeleton.shader",
          json{{"name", "Custom/Skeleton"}, {"properties", {{{"name", "_MainTex"}, {"type", "texture"}}}}}
              .dump());
    Write(src / "Assets/Arts/ui/spine/hero.mat",
          json{{"shader", {{"asset", "Assets/Shaders/Skeleton.shader"}}},
               {"textures", {{"_MainTex", {{"asset", "Assets/Arts/ui/spine/hero.png"}}}}}}
              .dump());
    // The default mix of 0.1 covers pairs without a mix of their own. The skeleton text sets walk
    // to jump at 0.25, and that value must survive the default.
    Write(src / "Assets/Arts/ui/spine/hero.asset",
          json{{"kind", "skeletonData"},
               {"skeleton", {{"asset", "Assets/Arts/ui/spine/hero.skel.bytes"}}},
               {"atlas", {{"asset", "Assets/Arts/ui/spine/hero.atlas.txt"}}},
               {"textures", {{{"asset", "Assets/Arts/ui/spine/hero.png"}}}},
               {"defaultMix", 0.1}}
              .dump());
    // Names no atlas, so the broken asset also covers asking for an atlas that is not there.
    Write(src / "Assets/Arts/ui/spine/broken.asset",
          json{{"kind", "skeletonData"}, {"skeleton", {{"asset", "Assets/Arts/ui/spine/broken.skel.bytes"}}}}
              .dump());
    // Stored by type name and fields, the same shape a component has in a template, where the two
    // skeleton data assets use a kind instead.
    Write(src / "Assets/Arts/ui/font/digits.asset",
          json{{"type", "skeleton.AtlasAsset"},
               {"fields",
                {{"atlas", {{"asset", "Assets/Arts/ui/spine/hero.atlas.txt"}}},
                 {"materials", {{{"asset", "Assets/Arts/ui/spine/hero.mat"}}}}}}}
              .dump());
    // The skin, animation and colour all differ from what a bare component would show, so the
    // template test can tell that the fields were really read.
    const json root = {{"name", "hero"},
                       {"components",
                        {{{"type", "skeleton.SkeletonAnimation"},
                          {"fields",
                           {{"skeletonDataAsset", {{"asset", "Assets/Arts/ui/spine/hero.asset"}}},
                            {"material", {{"asset", "Assets/Arts/ui/spine/hero.mat"}}},
                            {"initialSkinName", "gold"},
                            {"startingAnimation", "walk"},
                            {"startingLoop", true},
                            {"color", {1, 0.5, 0.5, 1}}}}}}}};
    Write(src / "Assets/Arts/ui/panel/hero.prefab", json{{"kind", "template"}, {"root", root}}.dump());
    bundletool::BuildOptions options;
    options.sourceDir = src;
    options.outDir = dir.Path() / "out";
    // Listing the top folder puts every source file in the one bundle, so no reference has to
    // cross into another.
    options.description = {{"manifest", "AssetBundle"},
                           {"bundles", {{{"name", "spine.bundle"}, {"assets", {"Assets"}}}}}};
    bundletool::Build(options);
    bundle = engine::AssetBundle::LoadFromFile(dir.Path() / "out/spine.bundle");
  }
  // The destructor body runs before the members are destroyed, so the bundles are unloaded while
  // the player and the temporary folder still exist. It also lets the next test load a bundle of
  // the same name.
  ~SkeletonBundleTest() override { engine::AssetBundle::UnloadAllAssetBundles(true); }

  test_support::TempDir dir;
  engine::Player player;
  engine::AssetBundle* bundle = nullptr;
};

TEST_F(SkeletonBundleTest, SkeletonDataAndAtlasComeBackFromABundle) {
  ASSERT_NE(bundle, nullptr);
  auto* asset = bundle->LoadAsset<engine::SkeletonDataAsset>("Assets/Arts/ui/spine/hero.asset");
  ASSERT_NE(asset, nullptr);
  auto data = skeleton::LoadSkeletonData(*asset);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetName(), "hero");
  EXPECT_EQ(skeleton::LoadSkeletonData(*asset), data);  // parsed once
  EXPECT_FLOAT_EQ(data->GetMixTable().GetDefaultMix(), 0.1f);
  EXPECT_FLOAT_EQ(data->GetMixTable().GetMix("walk", "jump"), 0.25f);
  auto atlas = skeleton::LoadAtlas(*asset);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->FindRegion("hand_plain")->width, 8);

  // The atlas as an asset of its own: regions and the first material's main texture.
  auto* font = bundle->LoadAsset<skeleton::AtlasAsset>("Assets/Arts/ui/font/digits.asset");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->GetAtlas(), nullptr);
  const skeleton::AtlasRegion* digit = font->GetAtlas()->FindRegion("digit_1");
  ASSERT_NE(digit, nullptr);
  EXPECT_EQ(digit->rotation, 90);
  auto* page = bundle->LoadAsset<engine::Texture2D>("Assets/Arts/ui/spine/hero.png");
  // A pointer comparison: the material's reference and a direct load by path must give the same
  // texture object, not two copies of it.
  EXPECT_EQ(font->GetMainTexture(), page);
  // With no materials there is no first one to take a texture from, and the call throws instead of
  // returning null.
  skeleton::AtlasAsset empty("empty", atlas, {});
  EXPECT_THROW(empty.GetMainTexture(), engine::NullReferenceError);
}

TEST_F(SkeletonBundleTest, BrokenSkeletonDataIsAClearError) {
  test_support::ConsoleCapture console(false);
  auto* asset = bundle->LoadAsset<engine::SkeletonDataAsset>("Assets/Arts/ui/spine/broken.asset");
  ASSERT_NE(asset, nullptr);
  std::string error;
  // The asset itself loaded; it is the parse that fails, giving null and filling in the error
  // text.
  EXPECT_EQ(skeleton::LoadSkeletonData(*asset, &error), nullptr);
  EXPECT_NE(error.find("not a text"), std::string::npos) << error;
  EXPECT_EQ(skeleton::LoadAtlas(*asset), nullptr);
  // The one error belongs to the failed parse. Asking for the absent atlas returned null without
  // logging another.
  EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
  skeleton::LoadSkeletonData(*asset);
  EXPECT_EQ(console.Count(engine::LogType::Error), 1u);  // once per asset

  // A component given it has no state.
  engine::GameObject* object = engine::GameObject::Create("x");
  auto* anim = object->AddComponent<skeleton::SkeletonAnimation>();
  anim->SetSkeletonDataAsset(asset);
  // Assigning data that cannot be parsed does not throw; the component is just left invalid, so
  // callers have to check IsValid.
  EXPECT_FALSE(anim->IsValid());
}

TEST_F(SkeletonBundleTest, TemplateWithASkeletonComponentInstantiates) {
  auto* prefab = bundle->LoadAsset<engine::GameObject>("Assets/Arts/ui/panel/hero.prefab");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* hero = engine::Instantiate(prefab);
  auto* anim = hero->GetComponent<skeleton::SkeletonAnimation>();
  ASSERT_NE(anim, nullptr);
  // Nothing here calls Initialize: the instance built its state from the template's fields, with
  // the skin set and walk already playing.
  ASSERT_TRUE(anim->IsValid());
  EXPECT_EQ(anim->GetSkeleton()->GetSkin()->GetName(), "gold");
  EXPECT_EQ(anim->GetAnimationState()->GetCurrent(0)->GetAnimation().name, "walk");
  EXPECT_FLOAT_EQ(anim->GetColor().g, 0.5f);
  EXPECT_EQ(anim->GetMainTexture(), bundle->LoadAsset<engine::Texture2D>("Assets/Arts/ui/spine/hero.png"));
  int completions = 0;
  anim->GetAnimationState()->OnComplete().Subscribe([&](skeleton::TrackEntry&) { ++completions; });
  // Four frames of 0.25 make 1 second, exactly one pass of the looping walk.
  player.Tick(4, 0.25);
  EXPECT_EQ(completions, 1);
}

}  // namespace
