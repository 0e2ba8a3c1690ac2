// Scenes from bundles and from the built-in resources (held activation, single and additive
// loads), and the built-in resource folder.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/SceneLoading.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/platform/engine_assets/AssetSources.h"
#include "tests/platform/engine_assets/BundleFixture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace {
using namespace engine;
using assets_test::SampleBundles;

// Loads scenes from a bundle and from a built-in resource folder, and loads assets from that
// folder by path. Asynchronous work is driven by hand: a test starts a load, ticks the player, and
// then checks the outcome. The resource tests share a fixture that writes its files to a temporary
// folder, makes it the Resources root, and clears that root afterwards.
TEST(BundleScenesTest, HeldActivationThenSingleAndAdditiveLoads) {
  SampleBundles();
  Player player;
  test_support::ConsoleCapture console(false);
  // Shows when the single load replaces what was there: the object is still found while activation
  // is held and is gone once it is allowed.
  GameObject::Create("Old");
  AssetBundle* city = AssetBundle::LoadFromFile(SampleBundles().out / "scene/city.bundle");
  ASSERT_NE(city, nullptr);

  auto load = LoadSceneAsync("Assets/Scenes/City.scene", LoadSceneMode::Single);
  load->SetAllowSceneActivation(false);
  player.Tick(1);
  EXPECT_FLOAT_EQ(load->GetProgress(), 0.9f);
  // A held load stops at 0.9: the first tick takes it there and three more do not move it.
  player.Tick(3);
  EXPECT_FALSE(load->IsDone());
  EXPECT_FLOAT_EQ(load->GetProgress(), 0.9f);
  EXPECT_NE(GameObject::Find("Old"), nullptr);
  load->SetAllowSceneActivation(true);
  player.Tick(1);
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Succeeded());
  // The scene's name is the file name without folder or extension, and that short name also works
  // for the load below.
  EXPECT_EQ(load->GetSceneName(), "City");
  EXPECT_EQ(SceneManager::Current()->GetActiveScene()->GetName(), "City");
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  ASSERT_NE(GameObject::Find("Canvas/Title"), nullptr);
  EXPECT_NE(GameObject::Find("Ground"), nullptr);

  // Additive, by scene name: a second copy beside the first; the active scene stays.
  auto additive = LoadSceneAsync("City", LoadSceneMode::Additive);
  player.Tick(2);
  ASSERT_TRUE(additive->IsDone());
  EXPECT_EQ(SceneManager::Current()->GetSceneCount(), 2u);

  // A scene that cannot be found still completes its load, so IsDone alone does not mean success;
  // callers need Succeeded as well. The logged message names the scene.
  auto missing = LoadSceneAsync("Nowhere");
  player.Tick(1);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Succeeded());
  EXPECT_TRUE(console.Contains("Nowhere"));
  // Both City loads depend on this bundle, so it is unloaded last.
  city->Unload(true);
}

class BuiltinResources : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_test::AssetSources src(dir.Path());
    src.WritePng("textures/white.png", 2, 2);
    src.Write("texts/hello.txt", "built in");
    // The name inside the file differs from the file name; the material below refers to the shader
    // by the inner name.
    src.WriteJson("Shaders/UIColorLerp.shader",
                  {{"name", "Custom/UI/UIColorLerp"}, {"properties", nlohmann::json::array()}});
    src.WriteJson("templates/default.prefab",
                  {{"root", {{"name", "default"}, {"children", {{{"name", "Dot"}}}}}}});
    src.WriteJson("materials/tint.mat", {{"shader", "Custom/UI/UIColorLerp"},
                                         {"textures", {{"_MainTex", {{"asset", "textures/white"}}}}}});
    src.WriteJson("LaunchGame.scene", {{"roots", {{{"name", "Launcher"}}}}});
    Resources::SetRoot(dir.Path());
  }
  // The root is shared by the whole process, so it is cleared before the temporary folder goes
  // away.
  void TearDown() override { Resources::SetRoot({}); }

  // Declared first and so destroyed last: the folder outlives the player and the console capture.
  test_support::TempDir dir;
  Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(BuiltinResources, LoadByPathSyncAndAsync) {
  auto* white = Resources::Load<Texture2D>("textures/white");
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->GetWidth(), 2);
  EXPECT_EQ(Resources::Load("textures/white"), white);  // cached
  // The same path gives another asset when another type is asked for. The sprite is built over the
  // texture already cached, not over a second copy.
  auto* sprite = Resources::Load<Sprite>("textures/white");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture(), white);
  EXPECT_EQ(Resources::Load<TextAsset>("texts/hello")->GetText(), "built in");
  // The file exists, but a type it cannot be loaded as gives null.
  EXPECT_EQ(Resources::Load<TextAsset>("textures/white"), nullptr);

  auto* material = Resources::Load<Material>("materials/tint");
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->GetShader(), nullptr);  // found by name among the built-in shaders
  EXPECT_EQ(material->GetShader()->GetName(), "Custom/UI/UIColorLerp");
  EXPECT_EQ(material->GetMainTexture(), white);
  EXPECT_EQ(Shader::Find("Custom/UI/UIColorLerp"), material->GetShader());
  EXPECT_EQ(Shader::Find("Custom/None"), nullptr);

  auto* fallback = Resources::Load<GameObject>("templates/default");
  ASSERT_NE(fallback, nullptr);
  // What comes back is a template to instantiate, not an object placed in the scene.
  EXPECT_TRUE(fallback->IsTemplate());

  auto request = Resources::LoadAsync("texts/hello");
  // The request is not finished when LoadAsync returns; it takes a tick, even for a small file.
  EXPECT_FALSE(request->IsDone());
  player.Tick(1);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->GetAsset()->GetName(), "hello");
}

// A data file is found by the class it holds or any of that class's bases, and by no other class.
TEST_F(BuiltinResources, ADataFileLoadsAsTheSubclassItHolds) {
  assets_test::RegisterTestTypes();
  // Written after SetUp has set the root, and still found by the load that follows.
  assets_test::AssetSources(dir.Path())
      .WriteJson("data/items.asset", {{"type", "test.ItemTable"}, {"fields", {{"items", {"sword"}}}}});
  auto* table = Resources::Load<assets_test::ItemTable>("data/items");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->items, std::vector<std::string>{"sword"});
  // Asking by the base class returns the same object, not a second one read from the file.
  EXPECT_EQ(Resources::Load<DataAsset>("data/items"), table);
  EXPECT_EQ(Resources::Load<TextAsset>("data/items"), nullptr);
}

TEST_F(BuiltinResources, PathsThatLeaveTheFolderAreRefused) {
  // Placed just above the root, so that a null for "../outside" comes from refusing the path and
  // not from a missing file.
  assets_test::AssetSources(dir.Path().parent_path()).Write("outside.txt", "secret");
  // Some of these would reach texts/hello.txt if they were tidied first, such as "./texts/hello",
  // yet they are refused as written.
  for (const char* path :
       {"../outside", "/etc/passwd", "texts/../../outside", "texts\\hello", "", "./texts/hello"}) {
    EXPECT_EQ(Resources::Load(path), nullptr) << path;
  }
  EXPECT_EQ(Resources::Load("texts/nothing"), nullptr);
  // The file lies beside the temporary folder rather than in it, so it is removed by hand.
  std::filesystem::remove(dir.Path().parent_path() / "outside.txt");
}

TEST_F(BuiltinResources, TheFirstSceneLivesThere) {
  // Scene paths are relative to the root and carry no extension, which is the form passed to
  // LoadSceneAsync next.
  EXPECT_EQ(Resources::GetScenePaths(), std::vector<std::string>{"LaunchGame"});
  auto load = LoadSceneAsync("LaunchGame");
  player.Tick(2);
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Succeeded());
  EXPECT_NE(GameObject::Find("Launcher"), nullptr);
}

}  // namespace
