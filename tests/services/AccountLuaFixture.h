#pragma once

// A Lua state with every binding registered, for the tests of the account SDK's script tables.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "startup/LuaBinder.h"
#include "tests/support/ConsoleCapture.h"

namespace club {

class AccountLuaFixture : public ::testing::Test {
 public:
  // Lua expressions or chunks, each with what it gives.
  using Rows = std::vector<std::pair<std::string, std::string>>;

 protected:
  AccountLuaFixture() { ClubFramework::LuaBinder::Bind(lua); }

  void Run(const std::string& code) { lua.DoString(code); }
  // tostring of the expression's value ("nil" for none); a Lua error fails the test.
  std::string Eval(const std::string& expression) {
    Run("__result = tostring(" + expression + ")");
    lua_State* L = lua.GetMain();
    lua_getglobal(L, "__result");
    std::string text = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "nil";
    lua_pop(L, 1);
    return text;
  }
  // The first line of the error that the chunk raises ("" when it runs).
  std::string ErrorOf(const std::string& code) {
    try {
      Run(code);
    } catch (const std::exception& error) {
      const std::string text = error.what();
      return text.substr(0, text.find('\n'));
    }
    return {};
  }
  // Each expression's text.
  void ExpectRows(const Rows& rows) {
    for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  }

  test_support::ConsoleCapture console{false};
  engine::Player player;
  bridge::LuaState lua;
};

}  // namespace club
