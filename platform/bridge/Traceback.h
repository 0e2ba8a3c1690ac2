#pragma once

#include <string>

#include "platform/bridge/LuaApi.h"

namespace bridge {

// Pushes "stack traceback:" and one line per Lua call level from `level` up (the same layout on
// both VMs). Uses only non-raising API calls apart from Lua's own out-of-memory error, and holds no
// C++ object, so it is safe on both VMs' error paths.
void PushTraceback(lua_State* L, int level);

// The traceback as a host string (the stack is left as it was).
std::string Traceback(lua_State* L, int level);

// The message handler for host-to-Lua calls: a string (or number) message gets a newline and the
// traceback from the level that raised the error; any other error value is returned unchanged.
int TracebackHandler(lua_State* L);

}  // namespace bridge
