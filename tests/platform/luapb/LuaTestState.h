#pragma once

#include <lua.hpp>

#include <string>

namespace luapb::test {

// A Lua state with the standard libraries and the pb modules opened as the host opens them, plus
// test helpers as globals: dumpall(...) (an exact, ordered text of Lua values: 64-bit values as
// i64(..) / u64(..)), hex(s), unhex(s), and the 64-bit constructors i64(x), u64(x).
class LuaTestState {
 public:
  LuaTestState();
  ~LuaTestState();
  LuaTestState(const LuaTestState&) = delete;
  LuaTestState& operator=(const LuaTestState&) = delete;

  lua_State* get() const { return L_; }

  // Runs the chunk under pcall; returns dumpall of its results, or "error: " and the message.
  std::string Run(const std::string& chunk);
  // pb.loadfile of a fixture descriptor set ("conformance" -> fixtures/conformance.pb); the
  // results as Run gives them.
  std::string LoadFixture(const std::string& name);

 private:
  lua_State* L_;
};

std::string FixturePath(const std::string& name);

}  // namespace luapb::test
