// The editor's hot reload settings and the card table's pause notice.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/assets/Resources.h"
#include "script/LuaHotfixSettings.h"
#include "script/OrvaneApplicationTablePause.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using ClubFramework::LuaHotfixSettings;
using engine::KeyCode;
namespace fs = std::filesystem;

class EditorAndTablePauseTest : public ScriptFixture {
 protected:
  static void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "-- x";
  }
};

// The files a reload takes: only the listed "Assets/" files mapped into the Lua folder, or the
// .lua files of the search folders, or of the whole Lua folder.
TEST_F(EditorAndTablePauseTest, ReloadFilesFollowTheSettings) {
  const std::string dataPath = (dataDir.Path() / "data").string();
  const std::string luaFolder = dataPath + "/Scripts/Code/ClubFramework/Lua";
  Touch(fs::path(luaFolder) / "Logic" / "Game.lua");
  Touch(fs::path(luaFolder) / "Logic" / "Deep" / "Rule.lua");
  Touch(fs::path(luaFolder) / "UI" / "Login.lua");
  Touch(fs::path(luaFolder) / "UI" / "notes.txt");
  Touch(fs::path(luaFolder) / "Main.lua");

  LuaHotfixSettings listed;
  listed.reloadOnlySpecFiles = true;
  listed.searchFolders = {"UI"};  // not read in this mode
  listed.specFiles = {"Assets/Scripts/Code/ClubFramework/Lua/Logic/Game.lua", "Scripts/Code/ClubFramework/Lua/Main.lua",
                      "Assets/Scripts/Code/ClubFramework/Lua/UI/Login.lua"};
  LuaHotfixSettings folders;
  folders.searchFolders = {"UI", "Logic"};
  LuaHotfixSettings everything;
  const struct {
    const LuaHotfixSettings* settings;
    std::vector<std::string> files;
  } cases[] = {
      {&listed, {luaFolder + "/Logic/Game.lua", luaFolder + "/UI/Login.lua"}},
      {&folders, {luaFolder + "/UI/Login.lua", luaFolder + "/Logic/Deep/Rule.lua", luaFolder + "/Logic/Game.lua"}},
      {&everything,
       {luaFolder + "/Logic/Deep/Rule.lua", luaFolder + "/Logic/Game.lua", luaFolder + "/Main.lua",
        luaFolder + "/UI/Login.lua"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.settings->ReloadFilesUnder(luaFolder, dataPath), c.files);
}

// The shortcut: nothing without keys; one key fires as it goes down; two keys fire when one goes
// down while the other is held.
TEST_F(EditorAndTablePauseTest, TheShortcutFiresOnTheFrameItsLastKeyGoesDown) {
  struct Step {
    KeyCode key;
    bool down;
  };
  struct Case {
    KeyCode first, second;
    std::vector<Step> before;  // fed and applied a frame earlier
    std::vector<Step> now;     // fed for the frame that is asked
    bool fires;
  };
  const Case cases[] = {
      {KeyCode::None, KeyCode::None, {}, {{KeyCode::LeftControl, true}, {KeyCode::F5, true}}, false},
      {KeyCode::LeftControl, KeyCode::F5, {{KeyCode::LeftControl, true}}, {{KeyCode::F5, true}}, true},
      {KeyCode::LeftControl, KeyCode::F5, {{KeyCode::F5, true}}, {{KeyCode::LeftControl, true}}, true},
      {KeyCode::LeftControl, KeyCode::F5, {}, {{KeyCode::F5, true}}, false},
      {KeyCode::LeftControl, KeyCode::F5, {{KeyCode::LeftControl, true}, {KeyCode::F5, true}}, {}, false},
      {KeyCode::None, KeyCode::F5, {}, {{KeyCode::F5, true}}, true},
      {KeyCode::F5, KeyCode::None, {{KeyCode::F5, true}}, {}, false},
  };
  for (const Case& c : cases) {
    LuaHotfixSettings settings;
    settings.shortcut_1 = c.first;
    settings.shortcut_2 = c.second;
    for (const Step& step : c.before) engine::Input::FeedKey(step.key, step.down);
    player.Tick(1);
    for (const Step& step : c.now) engine::Input::FeedKey(step.key, step.down);
    player.Tick(1);
    EXPECT_EQ(settings.IsShortcutPressed(), c.fires) << static_cast<int>(c.first) << "+" << static_cast<int>(c.second);
    for (KeyCode key : {KeyCode::LeftControl, KeyCode::F5}) engine::Input::FeedKey(key, false);
    player.Tick(1);
  }
}

// The settings asset of the built-in resources, with its stored fields; none when it is missing.
TEST_F(EditorAndTablePauseTest, TheSettingsAssetLoadsFromTheBuiltInResources) {
  const fs::path previousRoot = engine::Resources::GetRoot();
  const fs::path empty = dataDir.Path() / "no-resources";
  fs::create_directories(empty);
  engine::Resources::SetRoot(empty);
  EXPECT_EQ(LuaHotfixSettings::Instance(), nullptr);
  const fs::path root = dataDir.Path() / "resources";
  fs::create_directories(root);
  std::ofstream(root / "LuaHotfixSettings.asset")
      << R"({"type": "ClubFramework.LuaHotfixSettings", "fields": {"shortcut_1": 0, "shortcut_2": 286,
            "searchFolders": ["UI"], "reloadOnlySpecFiles": true, "specFiles": ["Assets/a.lua"]}})";
  engine::Resources::SetRoot(root);
  LuaHotfixSettings* settings = LuaHotfixSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->shortcut_1, KeyCode::None);
  EXPECT_EQ(settings->shortcut_2, KeyCode::F5);
  EXPECT_EQ(settings->searchFolders, std::vector<std::string>{"UI"});
  EXPECT_TRUE(settings->reloadOnlySpecFiles);
  EXPECT_EQ(settings->specFiles, std::vector<std::string>{"Assets/a.lua"});
  EXPECT_EQ(LuaHotfixSettings::Instance(), settings);
  engine::Resources::SetRoot(previousRoot);
}

// Pause and resume reach the table controller's function, also before the app's start-up has
// finished; without the function nothing happens.
TEST_F(EditorAndTablePauseTest, TheTableHearsPauseAndResume) {
  WriteScript("Main.lua", R"(
    heard = {}
    p_PokerDeskCtrl = {OnApplicationPause = function(paused) heard[#heard + 1] = tostring(paused) end}
    function Main() end
  )");
  Start();
  engine::GameObject::Create("p_PokerDeskPanel")->AddComponent<OrvaneApplicationTablePause>();
  player.SetPaused(true);
  player.Tick(1);
  player.SetPaused(false);
  player.Tick(1);
  EXPECT_EQ(Result("table.concat(heard, ',')"), "true,false");
  Run("p_PokerDeskCtrl = nil");
  console.Clear();
  player.SetPaused(true);
  player.SetPaused(false);
  player.Tick(1);
  EXPECT_EQ(console.Count(engine::LogType::Error) + console.Count(engine::LogType::Exception), 0u);
}

}  // namespace
}  // namespace club::test
