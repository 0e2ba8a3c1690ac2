#pragma once

// The app's real Lua manager started in file mode on a small Main.lua of the test's own, over any
// fixture with a deterministic `player` (the core fixture or one built on it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/app/AppConfig.h"
#include "startup/AppFacade.h"
#include "bindings/framework/Util.h"
#include "platform/bridge/Bridge.h"
#include "script/LuaManager.h"
#include "startup/ScriptHostStartUp.h"
#include "tests/support/LuaChunks.h"

namespace club::test {

template <class Base>
class LuaMainFixture : public Base {
 public:
  // The running state once Main.lua has defined the ready function, else null.
  static bridge::LuaState* Lua() {
    ClubFramework::LuaManager* manager = AppFacade::Instance().LuaManager();
    return manager != nullptr && ready_ != nullptr && manager->GetFunction(ready_) ? manager->GetState() : nullptr;
  }
  static void Run(const std::string& code) { Lua()->DoString(code); }
  // tostring of the expression's value; a Lua error fails the test.
  static std::string Eval(const std::string& expression) { return test_support::LuaEval(*Lua(), expression); }
  // The first line of the error that the chunk raises ("" when it runs).
  static std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(*Lua(), code); }
  // Makes a host value a Lua global.
  template <class T>
  static void SetGlobal(const char* name, const T& value) {
    bridge::LuaState& state = *Lua();
    lua_State* L = state.GetMain();
    bridge::Stack<T>::Push(L, state, value);
    lua_setglobal(L, name);
  }

 protected:
  // Writes the script as Main.lua, starts the script host and runs frames until the script has
  // defined the global function `readyFunction` (a fatal failure when it never does).
  void StartMainScript(const char* script, const char* readyFunction) {
    ready_ = readyFunction;
    AppConfig::LuaBundleMode = false;
    const std::filesystem::path folder = std::filesystem::path(Util::DataPath()) / "lua";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Main.lua") << script;
    ScriptHostStartUp::Start();
    for (int frame = 0; frame < 20 && Lua() == nullptr; ++frame) this->player.Tick(1, 0.0);
    ASSERT_NE(Lua(), nullptr);
  }

 private:
  static inline const char* ready_ = nullptr;
};

}  // namespace club::test
