#pragma once

// The one VM of this build: LuaJIT (CLUB_LUA_JIT) or PUC Lua 5.1 (CLUB_LUA_PUC). Both speak the
// Lua 5.1 C API; nothing here relies on either VM's extensions.
#include <lua.hpp>

#include "club_lua_vm.h"

namespace bridge {

#if defined(CLUB_LUA_JIT)
inline constexpr bool kIsLuaJit = true;
#else
inline constexpr bool kIsLuaJit = false;
#endif

}  // namespace bridge
