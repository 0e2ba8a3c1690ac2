#pragma once

// Small Lua chunks run through a bridge state, as the script-table tests use them.
#include <exception>
#include <string>

#include "platform/bridge/Bridge.h"

namespace test_support {

// tostring of the expression's value; a Lua error throws.
inline std::string LuaEval(bridge::LuaState& state, const std::string& expression) {
  state.DoString("__result = tostring(" + expression + ")");
  lua_State* L = state.GetMain();
  lua_getglobal(L, "__result");
  std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "nil";
  lua_pop(L, 1);
  return text;
}

// The first line of the error that the chunk raises ("" when it runs).
inline std::string LuaErrorOf(bridge::LuaState& state, const std::string& code) {
  try {
    state.DoString(code);
  } catch (const std::exception& error) {
    const std::string text = error.what();
    return text.substr(0, text.find('\n'));
  }
  return {};
}

}  // namespace test_support
