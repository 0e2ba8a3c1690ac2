/*
 * Turns the Lua call stack into text, built on the Lua stack and then copied to a host string or
 * joined to an error message.
 */
#include "platform/bridge/Traceback.h"

#include <cstring>

namespace bridge {

namespace {

// Up to 22 levels print whole. With 30 levels, counted from 0, levels 0 to 11 print, then "...",
// then the loop skips ahead to level 20 and prints 20 to 29.
constexpr int kFirstLevels = 12;
constexpr int kLastLevels = 10;

bool LevelExists(lua_State* L, int level) {
  lua_Debug ar;
  return lua_getstack(L, level, &ar) != 0;
}

}  // namespace

void PushTraceback(lua_State* L, int level) {
  int top = lua_gettop(L);
  lua_pushliteral(L, "stack traceback:");
  int printed = 0;
  lua_Debug ar;
  while (lua_getstack(L, level, &ar)) {
    if (printed == kFirstLevels && LevelExists(L, level + kLastLevels)) {
      // Too deep: keep the first and the last levels.
      lua_pushliteral(L, "\n\t...");
      while (LevelExists(L, level + kLastLevels)) ++level;
      // ar still describes the level before the skip, so it is filled again.
      lua_getstack(L, level, &ar);
    }
    lua_getinfo(L, "Snl", &ar);
    lua_pushfstring(L, "\n\t%s:", ar.short_src);
    if (ar.currentline > 0) lua_pushfstring(L, "%d:", ar.currentline);
    if (ar.namewhat != nullptr && *ar.namewhat != '\0') {
      lua_pushfstring(L, " in function '%s'", ar.name != nullptr ? ar.name : "?");
    } else if (ar.what != nullptr && std::strcmp(ar.what, "main") == 0) {
      lua_pushliteral(L, " in main chunk");
    } else if (ar.what != nullptr && std::strcmp(ar.what, "C") == 0) {
      lua_pushliteral(L, " ?");
    } else {
      lua_pushfstring(L, " in function <%s:%d>", ar.short_src, ar.linedefined);
    }
    // Joins whatever this round pushed to the text so far, so one string stays above top however
    // deep the calls go.
    lua_concat(L, lua_gettop(L) - top);
    ++level;
    ++printed;
  }
}

std::string Traceback(lua_State* L, int level) {
  PushTraceback(L, level);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string result(text != nullptr ? text : "", length);
  lua_pop(L, 1);
  return result;
}

int TracebackHandler(lua_State* L) {
  int type = lua_type(L, 1);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) {
    lua_settop(L, 1);
    return 1;
  }
  lua_settop(L, 1);
  lua_pushliteral(L, "\n");
  // Level 0 is this handler, level 1 the function that raised the error.
  PushTraceback(L, 1);
  lua_concat(L, 3);
  return 1;
}

}  // namespace bridge
