#pragma once

#include <exception>
#include <string>

#include "platform/bridge/LuaState.h"

// Running small Lua chunks in tests of script tables (header only: the includer links the bridge).
namespace test_support {

// tostring of the expression's value; a Lua error throws as from DoString.
inline std::string LuaEval(bridge::LuaState& lua, const std::string& expression) {
  lua.DoString("__result = tostring(" + expression + ")");
  lua_State* L = lua.GetMain();
  lua_getglobal(L, "__result");
  const char* text = lua_tostring(L, -1);
  std::string value = text != nullptr ? text : "nil";
  lua_pop(L, 1);
  return value;
}

// The first line of the error that the chunk raises ("" when it runs).
inline std::string LuaErrorOf(bridge::LuaState& lua, const std::string& code) {
  try {
    lua.DoString(code);
  } catch (const std::exception& error) {
    const std::string text = error.what();
    return text.substr(0, text.find('\n'));
  }
  return {};
}

}  // namespace test_support
