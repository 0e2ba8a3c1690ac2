#pragma once

// The network manager with the app's real Lua manager started (file mode, a small Main.lua), for
// the tests of the networking classes' script side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/AppFacade.h"
#include "core/Util.h"
#include "platform/bridge/Call.h"
#include "script/LuaManager.h"
#include "script/ScriptHostStartUp.h"
#include "tests/net/NetManagerFixture.h"

namespace club::test {

constexpr const char* kMain = R"(
calls = {}
function note(x) calls[#calls + 1] = x end
function Joined() local s = table.concat(calls, " ") calls = {} return s end
function ClosePanel(name) note("ClosePanel:" .. name) end
ErrorCodeHandle = { ErrorHandle = function(code) note("ErrorHandle:" .. code) end }
function onMessage(id, code, bytes) note(id .. ":" .. code .. ":" .. #bytes .. ":" .. bytes:gsub("%z", "0")) end
function onOther(id, code, bytes) note("other:" .. id) end
function broken(id, code, bytes) error("script broke") end
function onKey(key, bytes) note(key .. ":" .. #bytes) end
function waiting() note("waiting") end
function Main() end
)";

class NetLuaFixture : public NetManagerFixture {
 protected:
  void SetUp() override {
    AppConfig::LuaBundleMode = false;
    const std::filesystem::path folder = std::filesystem::path(Util::DataPath()) / "lua";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Main.lua") << MainScript();
    ScriptHostStartUp::Start();
    for (int frame = 0; frame < 20 && Lua() == nullptr; ++frame) player.Tick(1, 0.0);
    ASSERT_NE(Lua(), nullptr);
    logs = std::make_unique<LogCapture>();
    net = std::make_unique<NetManager>();
  }
  void TearDown() override {
    net.reset();
    logs.reset();
    CoreFixture::TearDown();
    AppFacade::ResetForTests();
  }

  // The Main.lua of the case's scripts; it must define Joined.
  virtual const char* MainScript() const { return kMain; }

  static bridge::LuaState* Lua() {
    ClubFramework::LuaManager* manager = AppFacade::Instance().LuaManager();
    return manager != nullptr && manager->GetFunction("Joined") ? manager->GetState() : nullptr;
  }
  static bridge::FunctionHolder Function(const std::string& name) {
    return AppFacade::Instance().LuaManager()->GetFunction(name);
  }
  static std::string Calls() { return Lua()->CallGlobal<std::string>("Joined"); }

  static void Run(const std::string& code) { Lua()->DoString(code); }
  // tostring of the expression's value; a Lua error fails the test.
  static std::string Eval(const std::string& expression) {
    Run("__result = tostring(" + expression + ")");
    return GlobalText("__result");
  }
  // The first line of the error that the chunk raises ("" when it runs).
  static std::string ErrorOf(const std::string& code) {
    try {
      Run(code);
    } catch (const std::exception& error) {
      const std::string text = error.what();
      return text.substr(0, text.find('\n'));
    }
    return {};
  }
  // Makes a host value a Lua global.
  template <class T>
  static void SetGlobal(const char* name, const T& value) {
    bridge::LuaState& state = *Lua();
    lua_State* L = state.GetMain();
    bridge::Stack<T>::Push(L, state, value);
    lua_setglobal(L, name);
  }
  // The host value of a Lua global.
  template <class T>
  static T GlobalValue(const char* name) {
    bridge::LuaState& state = *Lua();
    lua_State* L = state.GetMain();
    lua_getglobal(L, name);
    T value = bridge::Stack<T>::Get(L, state, -1);
    lua_pop(L, 1);
    return value;
  }
  static std::string GlobalText(const char* name) {
    lua_State* L = Lua()->GetMain();
    lua_getglobal(L, name);
    std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "nil";
    lua_pop(L, 1);
    return text;
  }
  // Frames (with the network step) until pred holds or the time is up.
  bool Until(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::milliseconds(8000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      player.Tick(1, 0.02);
      net->UpdateNetwork(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
};

using NetManagerLuaTest = NetLuaFixture;


}  // namespace club::test
