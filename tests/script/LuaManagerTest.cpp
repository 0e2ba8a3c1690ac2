#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "platform/bridge/LuaLooper.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "script/LuaBundleLoader.h"
#include "script/LuaSettings.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using ClubFramework::LuaManager;

class LuaManagerTest : public ScriptFixture {
 protected:
  void CopySample() {
    const std::filesystem::path target = std::filesystem::path(Util::DataPath()) / "lua";
    std::filesystem::create_directories(target);
    std::filesystem::copy(CLUB_SAMPLE_LUA_DIR, target, std::filesystem::copy_options::recursive);
  }
  bool HasLooper() const { return lua->GetGameObject()->GetComponent<bridge::LuaLooper>() != nullptr; }
};

// The sample's Main.lua runs from Util.DataPath + "lua/" and requires Logic/Game; the native
// modules are open, every binding is registered and the per-frame driver runs.
TEST_F(LuaManagerTest, StartUpRunsMainInFileModeWithTheModulesOpen) {
  CopySample();
  Start();
  ASSERT_NE(lua->GetState(), nullptr);
  EXPECT_EQ(Result("MainStarted"), "true");
  EXPECT_EQ(Result("type(Game.OnInitOK)"), "function");
  EXPECT_TRUE(HasLooper());
  EXPECT_EQ(lua->GetLoader()->GetSearchPaths(), std::vector<std::string>{Util::DataPath() + "lua/"});
  // cjson and cjson.safe are loaded; socket.core and mime.core preloaded for require.
  EXPECT_EQ(Result("package.loaded['cjson'] ~= nil and package.loaded['cjson.safe'] ~= nil"), "true");
  EXPECT_EQ(Result("type(package.preload['socket.core']) .. type(package.preload['mime.core'])"),
            "functionfunction");
  EXPECT_EQ(Result("require('cjson').encode({1, 2})"), "[1,2]");
  EXPECT_EQ(Result("type(require('pb').decode)"), "function");
  EXPECT_EQ(Result("type(UpdateBeat)"), "table");  // the bridge's Lua-side start-up ran
  EXPECT_EQ(Result("ClubFramework.LuaManager ~= nil and System.Action_int ~= nil"), "true");
  EXPECT_EQ(Result("type(jit)"), bridge::kIsLuaJit ? "table" : "nil");
  EXPECT_TRUE(console.Contains("Register lua type cost time: "));
  EXPECT_EQ(lua_gettop(lua->GetState()->GetMain()), 0);
}

// The socket module that require opens for scripts has the host's checked members
// (platform/bridge/SocketChecks.h).
TEST_F(LuaManagerTest, TheSocketModuleOfScriptsRefusesCountsSizesAndDescriptorsOutOfBounds) {
  WriteScript("Main.lua", "function Main() end");
  Start();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"require('socket.core').skip(-1000)",
       "bad argument #1 to 'socket.skip' (the count must be a whole number from 0 to 2147483647)"},
      {"require('socket.core').udp():receive(-1)",
       "bad argument #1 to 'udp:receive' (the size must be a whole number from 0 to 65535)"},
      {"require('socket.core').udp():receivefrom(-1)",
       "bad argument #1 to 'udp:receivefrom' (the size must be a whole number from 0 to 65535)"},
      {"require('socket.core').tcp():setfd(1)",
       "bad argument #1 to 'tcp:setfd' (the object takes back only the descriptor it holds)"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(ErrorOf(code), message) << code;
}

// A failing Main.lua, a missing Main function and a missing file each end the start-up with a
// warning, no per-frame driver, and the app going on.
TEST_F(LuaManagerTest, AFailingMainLeavesNoDriverAndTheAppGoesOn) {
  struct Case {
    const char* main;  // null: no Main.lua at all
    const char* warning;
  };
  const Case cases[] = {
      {"error('main broke')", "main broke"},
      {"x = = 1", "Main.lua:1:"},
      {"-- no Main", "the Lua function Main is missing"},
      {"function Main() error('inside Main') end", "inside Main"},
      {nullptr, "cannot open Main.lua: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    std::filesystem::remove_all(std::filesystem::path(Util::DataPath()) / "lua");
    if (c.main != nullptr) WriteScript("Main.lua", c.main);
    console.Clear();
    Start();
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, c.warning), 1u);
    EXPECT_FALSE(HasLooper());
    EXPECT_NE(lua->GetState(), nullptr);
    player.Tick(2);
  }
}

TEST_F(LuaManagerTest, TheLooperTicksTheLuaSideEveryFrame) {
  WriteScript("Main.lua", "ticks = 0 function Main() UpdateBeat:Add(function() ticks = ticks + 1 end) end");
  Start();
  const int before = std::stoi(Result("ticks"));
  player.Tick(5);
  EXPECT_EQ(std::stoi(Result("ticks")), before + 5);
  lua->Close();
  EXPECT_FALSE(HasLooper());
  EXPECT_EQ(lua->GetState(), nullptr);
  player.Tick(2);
}

// After Close the door is shut: nothing is found, nothing is required, nothing raises.
TEST_F(LuaManagerTest, AfterCloseLookupsAndRequireDoNothing) {
  WriteScript("Main.lua", "function Main() end function Found() end");
  Start();
  EXPECT_NE(lua->GetFunction("Found"), nullptr);
  bridge::FunctionHolder held = lua->GetFunction("Found");
  lua->Close();
  EXPECT_EQ(lua->GetFunction("Found"), nullptr);
  EXPECT_EQ(lua->GetTable("_G"), nullptr);
  EXPECT_NO_THROW(lua->RequireFile("Logic/Game"));
  EXPECT_NO_THROW(lua->CallLuaFunc("Found"));
  EXPECT_THROW(held->Call(), bridge::HostFailure);
}

engine::Task WaitForFlag(const bool* flag) {
  co_await engine::WaitUntil{[flag] { return *flag; }};
}

// In the app's state a script waits for a host task with coroutine.waitfor; it resumes in the
// frame after the task ended.
TEST_F(LuaManagerTest, ScriptsWaitForHostTasks) {
  WriteScript("Main.lua", "function Main() end");
  Start();
  bool release = false;
  engine::Task task = host->StartCoroutine(WaitForFlag(&release));
  bridge::LuaState& state = *lua->GetState();
  bridge::Stack<engine::Task>::Push(state.GetMain(), state, task);
  lua_setglobal(state.GetMain(), "task");
  Run("coroutine.start(function() coroutine.waitfor(task) resumed = task:IsDone() end)");
  player.Tick(3);
  EXPECT_EQ(Result("resumed"), "nil");
  release = true;
  player.Tick(3);
  EXPECT_EQ(Result("resumed"), "true");
  EXPECT_EQ(Result("tostring(task:GetStatus() ~= nil)"), "true");
}

// A script that destroys the manager's scene object goes on running in its state after the call;
// the state is released in the next frame.
TEST_F(LuaManagerTest, DestroyingTheManagersObjectFromAScriptRetiresTheStateAfterTheCall) {
  WriteScript("Main.lua", "function Main() end");
  Start();
  bridge::FunctionHolder held = lua->GetFunction("Main");
  engine::Ref<LuaManager> manager(lua);
  Run(R"(
    engine.Object.DestroyImmediate(engine.GameObject.Find('GameManager'))
    local t = {}
    for i = 1, 2000 do t[i] = tostring(i) .. '-' end
    collectgarbage()
    engine.PlayerPrefs.SetInt('afterDestroy', #t)
  )");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("afterDestroy"), 2000);
  EXPECT_FALSE(manager);
  EXPECT_NO_THROW(held->Call());  // the retired state is still there until the frame's completions
  player.Tick(2);
  EXPECT_THROW(held->Call(), bridge::HostFailure);
}

TEST_F(LuaManagerTest, DofileRaisesASyntaxErrorAndRequireErrorsReachTheCaller) {
  WriteScript("Main.lua", "function Main() end");
  WriteScript("Bad.lua", "x = = 1");
  WriteScript("Good.lua", "return 7");
  Start();
  EXPECT_NE(ErrorOf("dofile('Bad.lua')").find("Bad.lua"), std::string::npos);
  EXPECT_EQ(Result("dofile('Good.lua')"), "7");
  EXPECT_THROW(lua->DoFile("Bad.lua"), bridge::HostFailure);
  EXPECT_THROW(lua->RequireFile("No/Such"), bridge::HostFailure);
  EXPECT_EQ(lua_gettop(lua->GetState()->GetMain()), 0);
  // print goes to the debug log, which writes nothing in this build.
  console.Clear();
  Run("print(nil, true, 1.5, 'a')");
  EXPECT_FALSE(console.Contains("1.5"));
}

// Only shipped code runs: a module of the same name in the working folder, on LUA_PATH or on
// LUA_CPATH is never found, in bundle mode (nothing outside the bundles) nor in file mode (only
// the script folder). The searcher list keeps its five entries.
TEST_F(LuaManagerTest, RequireNeverReachesTheWorkingFolderOrLuaPath) {
  test_support::TempDir outside;
  const std::filesystem::path previous = std::filesystem::current_path();
  for (const char* folder : {"cwd", "envpath"}) {
    std::filesystem::create_directories(outside.Path() / folder / "Logic");
    std::ofstream(outside.Path() / folder / "Logic" / "LoginManager.lua")
        << "planted = '" << folder << "' return {}";
  }
  std::filesystem::current_path(outside.Path() / "cwd");
  const std::string envPath = (outside.Path() / "envpath").string() + "/?.lua;;";
  const std::string envCPath = (outside.Path() / "envpath").string() + "/?.so;;";
  ::setenv("LUA_PATH", envPath.c_str(), 1);
  ::setenv("LUA_CPATH", envCPath.c_str(), 1);
  struct Mode {
    bool bundles;
    std::string path;  // package.path after the start-up
  };
  const Mode modes[] = {{true, ""}, {false, Util::DataPath() + "lua/?.lua"}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.bundles ? "bundle mode" : "file mode");
    AppConfig::LuaBundleMode = mode.bundles;
    WriteScript("Main.lua", "function Main() end");
    Start();
    EXPECT_EQ(Result("package.path"), mode.path);
    EXPECT_EQ(Result("package.cpath"), "");
    EXPECT_EQ(Result("#package.loaders"), "5");
    std::string missing;
    try {
      Run("require 'Logic/LoginManager'");
    } catch (const std::exception& error) {
      missing = error.what();
    }
    EXPECT_NE(missing.find("module 'Logic/LoginManager' not found"), std::string::npos) << missing;
    EXPECT_EQ(missing.find(outside.Path().string()), std::string::npos) << missing;
    EXPECT_EQ(missing.find("./"), std::string::npos) << missing;
    EXPECT_EQ(Result("planted"), "nil");
  }
  ::unsetenv("LUA_PATH");
  ::unsetenv("LUA_CPATH");
  std::filesystem::current_path(previous);
}

// The debugger address is a plain string: a quote in it is not code.
TEST_F(LuaManagerTest, OpenZbsDebuggerStoresTheAddressAsText) {
  WriteScript("Main.lua", "function Main() end");
  Start();
  lua->OpenZbsDebugger("x'; hacked = true; --");
  EXPECT_EQ(Result("DebugServerIp"), "x'; hacked = true; --");
  EXPECT_EQ(Result("hacked"), "nil");
}

// Bundle mode: the list under AssetBundle/<variant>/ab_files.txt; unsafe names are refused, with a
// warning in release builds too.
TEST_F(LuaManagerTest, TheBundleListIsReadAndUnsafeNamesAreRefused) {
  AppConfig::LuaBundleMode = true;
  const bool debugBuild = engine::Application::IsDebugBuild();
  engine::Application::SetDebugBuild(false);
  LogManager::GetInstance()->SetDebugBuild(false);
  const std::string variant = Util::IsArm64bit() ? "lua64" : "lua32";
  const std::filesystem::path list =
      std::filesystem::path(Util::DataPath() + "/AssetBundle/" + variant) / "ab_files.txt";
  std::filesystem::create_directories(list.parent_path());
  std::ofstream(list, std::ios::binary)
      << variant << "/Lua_Common\r\n\r\n../../etc/passwd\r\n/abs/x\r\nlua/a/..\r\n"
      << variant << "/Lua_Logic";
  Start();
  EXPECT_EQ(lua->GetBundleLines(),
            (std::vector<std::string>{variant + "/Lua_Common", variant + "/Lua_Logic"}));
  engine::Application::SetDebugBuild(debugBuild);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "ab_files.txt: refused bundle name"), 3u);
  EXPECT_TRUE(lua->GetLoader()->GetSearchPaths().empty());
  // No code: Main.lua is missing and the start-up went on.
  EXPECT_TRUE(console.Contains("cannot open Main.lua"));

  // Without a list nothing is loaded.
  std::filesystem::remove(list);
  Start();
  EXPECT_TRUE(lua->GetBundleLines().empty());
}

TEST(LuaBundleLoaderTest, KeysListsAndSafeNames) {
  EXPECT_EQ(LuaBundleLoader::BundleKey("lua64/Lua_Common", "lua64"), "lua_common");
  EXPECT_EQ(LuaBundleLoader::BundleKey("lua64/Lua_Common.bundle", "lua64"), "lua_common");
  EXPECT_EQ(LuaBundleLoader::BundleKey("lua/Sub/X", "lua64"), "lua/sub/x");
  EXPECT_EQ(LuaBundleLoader::SplitList("a\r\nb\rc\n\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(LuaBundleLoader::SplitList("\r\n\r\n").empty());
  const std::pair<const char*, bool> names[] = {
      {"lua64/lua_common", true}, {"a..b/c", true}, {"../x", false}, {"a/../b", false}, {"a/..", false},
      {"/etc/x", false},          {"a\\b", false},  {"", false},
  };
  for (const auto& [name, safe] : names) EXPECT_EQ(LuaBundleLoader::IsSafeListLine(name), safe) << name;
}

}  // namespace
}  // namespace club::test
