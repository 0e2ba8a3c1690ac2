#pragma once

#include "platform/bridge/LuaApi.h"

namespace bridge {

// Enters "socket.core", "mime.core", "cjson" and "cjson.safe" into package.preload, so that
// require opens them from the statically linked libraries ("socket.core" with the checked members of
// SocketChecks.h).
void PreloadNativeModules(lua_State* L);

}  // namespace bridge

namespace bridge {

// The openers of the statically linked native modules, for hosts that open them in their own order
// (the socket opener installs the checked members too).
lua_CFunction SocketCoreOpener();
lua_CFunction MimeCoreOpener();
lua_CFunction CJsonOpener();
lua_CFunction CJsonSafeOpener();

}  // namespace bridge
