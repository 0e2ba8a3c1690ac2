#pragma once

#include "platform/bridge/LuaApi.h"

namespace bridge {

// Enters "socket.core", "mime.core", "cjson" and "cjson.safe" into package.preload, so that
// require opens them from the statically linked libraries.
void PreloadNativeModules(lua_State* L);

}  // namespace bridge
