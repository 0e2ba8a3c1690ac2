#pragma once

#include <string_view>

// The bridge's own Lua libraries, compiled into the binary from platform/bridge/lua.
namespace bridge::embedded {

// ValueTypes.lua: the value types (vectors, quaternion, colour, ray, bounds, layer mask, ray-cast
// hit, touch); run when a state is created.
extern const std::string_view kValueTypes;
// Startup.lua: per-frame event lists, coroutine helpers, container enumerators; run by
// LuaState::Start.
extern const std::string_view kStartup;

}  // namespace bridge::embedded
