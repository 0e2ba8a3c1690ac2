/*
 * Carries C++ failures over to Lua and builds the texts for bad arguments. The Throw functions
 * raise PbError inside a call's body, and RunGuarded catches it, copies the text and raises the
 * Lua error after the handler has ended.
 */
#include "platform/luapb/PbError.h"

#include <cstring>
#include <new>

namespace luapb {

namespace {

void CopyMessage(char* out, std::size_t size, const char* text) {
  // strncpy adds no terminator when it cuts the text, so the last byte is set by hand.
  std::strncpy(out, text, size - 1);
  out[size - 1] = '\0';
}

}  // namespace

int RunGuarded(lua_State* L, lua_CFunction body) {
  // The message is copied into plain storage so that nothing with a destructor is alive when
  // lua_error leaves this frame.
  char message[1024];
  // bad_alloc is caught first because it is itself a std::exception. Exceptions outside that
  // family pass through.
  try {
    return body(L);
  } catch (const std::bad_alloc&) {
    CopyMessage(message, sizeof message, "not enough memory");
  } catch (const std::exception& e) {
    CopyMessage(message, sizeof message, e.what());
  }
  lua_pushstring(L, message);
  return lua_error(L);
}

const char* LuaTypeName(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
      return "no value";
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return "boolean";
    case LUA_TLIGHTUSERDATA:
      return "userdata";
    case LUA_TNUMBER:
      return "number";
    case LUA_TSTRING:
      return "string";
    case LUA_TTABLE:
      return "table";
    case LUA_TFUNCTION:
      return "function";
    case LUA_TUSERDATA:
      return "userdata";
    case LUA_TTHREAD:
      return "thread";
    default:
      return "?";
  }
}

void ThrowArgError(const char* function, int position, const std::string& detail) {
  throw PbError("bad argument #" + std::to_string(position) + " to '" + function + "' (" + detail + ")");
}

// position also serves as the stack index of the offending value.
void ThrowTypeError(lua_State* L, const char* function, int position, const char* expected) {
  ThrowArgError(function, position, std::string(expected) + " expected, got " + LuaTypeName(L, position));
}

}  // namespace luapb
