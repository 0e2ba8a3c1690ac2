#pragma once

// The network manager with the app's real Lua manager started (file mode, a small Main.lua), for
// the tests of the networking classes' script side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "startup/AppFacade.h"
#include "platform/bridge/Call.h"
#include "script/LuaManager.h"
#include "tests/startup/LuaMainFixture.h"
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

class NetLuaFixture : public LuaMainFixture<NetManagerFixture> {
 protected:
  void SetUp() override {
    StartMainScript(MainScript(), "Joined");
    if (HasFatalFailure()) return;
    logs = std::make_unique<LogCapture>();
    net = std::make_unique<NetManager>();
  }
  void TearDown() override {
    NetManagerFixture::TearDown();
    AppFacade::ResetForTests();
  }

  // The Main.lua of the case's scripts; it must define Joined.
  virtual const char* MainScript() const { return kMain; }

  static bridge::FunctionHolder Function(const std::string& name) {
    return AppFacade::Instance().LuaManager()->GetFunction(name);
  }
  static std::string Calls() { return Lua()->CallGlobal<std::string>("Joined"); }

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
