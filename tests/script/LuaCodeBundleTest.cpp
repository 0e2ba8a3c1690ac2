#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/AssetSystemTypes.h"
#include "assets/loaders/Assets.h"
#include "assets/bundles/BundleManager.h"
#include "assets/loaders/ResourcePaths.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/assets/BundleFolderBuilder.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {

namespace {

constexpr const char* kMain = R"(
function Main()
  local ok, game = pcall(require, "Logic.Game")
  mainRan = ok and game.Name() or "no game"
  gameError = not ok and game or ""
end
)";
constexpr const char* kGame = R"(
local Game = {}
function Game.Name() return "from bundle" end
return Game
)";

// Bundle mode with the facade's bundle root: code bundles built by the bundle tool under
// AssetBundle/<variant>/ and the list beside them.
class LuaCodeBundleTest : public ScriptFixture {
 protected:
  LuaCodeBundleTest() {
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    ResourcePaths::ResetAllForTests();
    RegisterAssetSystemTypes();
    AssetLoader::ResetForTests();
    AssetLoader::ResetModeForTests();
    Assets::ResetForTests();
    AppConfig::LuaBundleMode = true;
  }
  ~LuaCodeBundleTest() override {
    engine::AssetBundle::UnloadAllAssetBundles(true);
    Assets::ResetForTests();
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
  }

  // The scripts built into "<variant>/lua.bundle" (top files) and "<variant>/lua_logic.bundle"
  // (the Logic folder) when `withLogic`, and the list naming both.
  void BuildCode(const std::string& variant, bool withLogic) {
    BundleFolderBuilder code(dataDir.Path() / "src");
    code.File("Main.lua", kMain);
    code.File("Logic/Game.lua", kGame);
    code.Bundle(variant + "/lua.bundle", {"Main.lua"});
    if (withLogic) code.Bundle(variant + "/lua_logic.bundle", {"Logic/"});
    code.Build(Assets::BundleRootPath());
    std::ofstream(std::filesystem::path(Assets::BundleRootPath()) / variant / "ab_files.txt", std::ios::binary)
        << variant << "/Lua\r\n\r\n" << variant << "/Lua_Logic\r\n";
  }
};

}  // namespace

// On a 64-bit process "Main.lua" runs from the code bundles of the lua64 list, which stay
// resident; modules are found by their exact path only.
TEST_F(LuaCodeBundleTest, MainRunsFromCodeBundlesOfThe64BitList) {
  ASSERT_TRUE(Util::IsArm64bit());
  BuildCode("lua64", true);
  ASSERT_NE(Assets::Instance(), nullptr);
  Start();
  player.Tick(10);
  EXPECT_EQ(lua->GetBundleLines(), (std::vector<std::string>{"lua64/Lua", "lua64/Lua_Logic"}));
  EXPECT_EQ(lua->GetLoader()->GetBundleCount(), 2u);
  EXPECT_TRUE(lua->GetLoader()->GetSearchPaths().empty());
  EXPECT_TRUE(lua->HasLooper());
  EXPECT_EQ(Result("mainRan"), "from bundle");
  EXPECT_EQ(AssetLoader::Instance()->ResidentRefs().Count(), 2);
  EXPECT_EQ(Result("require('Logic/Game').Name()"), "from bundle");
  // No other case, no bare file name.
  EXPECT_NE(ErrorOf("require('logic.game')").find("module 'logic.game' not found"), std::string::npos);
  EXPECT_NE(ErrorOf("require('Game')").find("module 'Game' not found"), std::string::npos);

  // Resident: an unused-bundle sweep keeps them.
  for (const auto& root : AssetLoader::Instance()->Roots()) root->UnloadUnused(-1);
  EXPECT_EQ(Result("require('Logic.Game').Name()"), "from bundle");
}

// A listed bundle that is missing registers nothing usable: its modules are not found and the
// rest of the code runs.
TEST_F(LuaCodeBundleTest, AMissingCodeBundleLeavesOnlyItsModulesUnfound) {
  BuildCode("lua64", false);
  ASSERT_NE(Assets::Instance(), nullptr);
  Start();
  player.Tick(10);
  EXPECT_EQ(lua->GetLoader()->GetBundleCount(), 2u);
  EXPECT_EQ(Result("mainRan"), "no game");
  EXPECT_NE(Result("gameError").find("no entry 'Logic/Game.lua'"), std::string::npos);
  EXPECT_EQ(AssetLoader::Instance()->ResidentRefs().Count(), 1);
}

// The facade's own form: a list line loads "<root>/<lower-cased line>.bundle" at once, resident.
TEST_F(LuaCodeBundleTest, ASingleCodeBundleLoadsAtOnceAndStaysResident) {
  BuildCode("lua64", true);
  Assets::Instance();
  EXPECT_EQ(Assets::LuaBundlePath("lua64/Lua_Logic"), Assets::BundleRootPath() + "/lua64/lua_logic.bundle");
  engine::AssetBundle* bundle = Assets::LoadLuaBundle("lua64/Lua_Logic");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(AssetLoader::Instance()->ResidentRefs().Count(), 1);
  EXPECT_EQ(Assets::LoadLuaBundle("lua64/Lua_None"), nullptr);
  EXPECT_TRUE(console.Contains("load lua failed.lua64/Lua_None"));
}

}  // namespace club::test

namespace club::test {

// A caller that lets go of the batch before its loads finish (its task stopped) is not called
// back afterwards; the loads themselves finish as usual.
TEST_F(LuaCodeBundleTest, ABatchDroppedBeforeItsLoadsFinishIsNotCalledBack) {
  BuildCode("lua64", true);
  Assets::Instance();
  std::shared_ptr<AssetLoadBatch> batch = Assets::LoadLuaBundles({"lua64/Lua", "lua64/Lua_Logic"});
  ASSERT_NE(batch, nullptr);
  const std::vector<AssetLoadRequestPtr> requests = batch->Requests();
  batch->Submit(AssetLoadBatch::CompletedCallback());
  ASSERT_TRUE(batch->KeepWaiting());
  batch.reset();
  player.Tick(10);
  for (const AssetLoadRequestPtr& request : requests) EXPECT_TRUE(request->IsFinished());
}

}  // namespace club::test
