/*
 * Hands the openers of the statically linked Lua modules to a state, either by name through
 * package.preload, where nothing is opened until a script first requires it, or one at a time
 * through the accessor functions.
 */
#include "platform/bridge/NativeModules.h"

#include "platform/bridge/SocketChecks.h"

extern "C" {
int luaopen_mime_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace bridge {

void PreloadNativeModules(lua_State* L) {
  struct Module {
    const char* name;
    lua_CFunction open;
  };
  static const Module kModules[] = {
      {"socket.core", &OpenCheckedSocketCore},
      {"mime.core", &luaopen_mime_core},
      {"cjson", &luaopen_cjson},
      {"cjson.safe", &luaopen_cjson_safe},
  };
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  for (const Module& module : kModules) {
    // With the opener on top, preload sits at -2; lua_setfield pops the opener, so each round
    // starts with preload on top again.
    lua_pushcfunction(L, module.open);
    lua_setfield(L, -2, module.name);
  }
  lua_pop(L, 2);
}

}  // namespace bridge

namespace bridge {

lua_CFunction SocketCoreOpener() {
  return &OpenCheckedSocketCore;
}
lua_CFunction MimeCoreOpener() {
  return &luaopen_mime_core;
}
lua_CFunction CJsonOpener() {
  return &luaopen_cjson;
}
lua_CFunction CJsonSafeOpener() {
  return &luaopen_cjson_safe;
}

}  // namespace bridge
