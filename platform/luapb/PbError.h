#pragma once

#include <lua.hpp>

#include <stdexcept>
#include <string>

namespace luapb {

// A failure of a pb call: bad argument, unknown type, malformed bytes. Thrown inside the C++ body
// of a call and turned into a Lua error by the guard once the body has returned.
class PbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs body(L). A C++ exception from it becomes a Lua error with its message, raised only after
// the body's frames (and every C++ object in them) are gone: PUC Lua longjmps over C++ frames.
// Lua errors raised by the Lua API inside body pass through untouched.
int RunGuarded(lua_State* L, lua_CFunction body);

template <lua_CFunction body>
int Guarded(lua_State* L) {
  return RunGuarded(L, body);
}

// "string", "table", ... and "no value" for an absent argument; the same text on both VMs.
const char* LuaTypeName(lua_State* L, int idx);

// The bad-argument text of pb functions: "bad argument #2 to 'pb.decode' (string expected, got table)".
[[noreturn]] void ThrowArgError(const char* function, int position, const std::string& detail);
[[noreturn]] void ThrowTypeError(lua_State* L, const char* function, int position, const char* expected);

}  // namespace luapb
