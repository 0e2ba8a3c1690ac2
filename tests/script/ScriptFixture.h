#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/loaders/ResourcesSetting.h"
#include "core/app/AppConfig.h"
#include "startup/AppFacade.h"
#include "core/events/ClientEventManager.h"
#include "startup/CoreStartUp.h"
#include "core/log/LogManager.h"
#include "core/log/LogUtils.h"
#include "bindings/framework/Util.h"
#include "platform/bridge/Stack.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "script/LuaManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {

// A deterministic player, a fresh data folder and app facade, file mode on, and a Lua manager
// registered in the facade as "LuaManager" (not started).
class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture() {
    engine::LaunchSettings::SetDataDir(dataDir.Path());
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    AppConfig::ResetToDefaults();
    AppConfig::LuaBundleMode = false;
    ResourcesSetting::ResetForTests();
    LogUtils::ResetForTests();
    LogManager::ResetForTests();
    TessorEngine::ClientEvents::ClientEventManager::ResetForTests();
    AppFacade::ResetForTests();
    ClubFramework::LuaManager::OutLog = false;
  }
  ~ScriptFixture() override { AppFacade::ResetForTests(); }

  void SetUp() override {
    CoreStartUp::Run();
    AppFacade& facade = AppFacade::Instance();
    facade.Root()->AddComponent<engine::MonoBehaviour>();
    host = facade.Root()->GetComponent<engine::MonoBehaviour>();
    host->StartCoroutine(facade.AddManager<ClubFramework::LuaManager>(
        "LuaManager", std::make_shared<ManagerWrapper>(), nullptr));
    lua = facade.LuaManager();
  }
  void TearDown() override { CoreStartUp::Stop(); }

  // A script file under the file-mode folder (Util.DataPath + "lua/").
  void WriteScript(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(Util::DataPath()) / "lua" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Runs the start-up task to its end.
  void Start(int mode = 1) {
    host->StartCoroutine(lua->InitStart(mode));
    player.Tick(3);
  }
  void Run(const std::string& code) { lua->GetState()->DoString(code); }
  // The value of a global after running the code.
  std::string Result(const std::string& expression) {
    Run("__result = tostring(" + expression + ")");
    bridge::LuaState& state = *lua->GetState();
    lua_State* L = state.GetMain();
    lua_getglobal(L, "__result");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  // A host object as a Lua global.
  template <class T>
  void SetGlobal(const char* name, T* object) {
    bridge::LuaState& state = *lua->GetState();
    bridge::Stack<T*>::Push(state.GetMain(), state, object);
    lua_setglobal(state.GetMain(), name);
  }
  // A global converted to a host type (a callback built from a function, an object ...).
  template <class T>
  T GlobalAs(const char* name) {
    bridge::LuaState& state = *lua->GetState();
    lua_State* L = state.GetMain();
    lua_getglobal(L, name);
    T value = bridge::Stack<T>::Get(L, state, -1);
    lua_pop(L, 1);
    return value;
  }
  // The first line of the error a chunk raises ("" when it runs).
  std::string ErrorOf(const std::string& code) {
    try {
      Run(code);
    } catch (const std::exception& error) {
      std::string text = error.what();
      return text.substr(0, text.find('\n'));
    }
    return {};
  }

  test_support::TempDir dataDir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  engine::MonoBehaviour* host = nullptr;
  ClubFramework::LuaManager* lua = nullptr;
};

}  // namespace club::test
