#pragma once

#include <array>
#include <string_view>

#include "platform/bridge/LuaApi.h"

namespace bridge {

class LuaState;

// The kinds of the bridge's value types. The number is the tag that each kind's metatable carries
// as `__valuetype` (the host reads it to tell the kinds apart).
enum class ValueTag : int {
  None = 0,
  Vector2 = 1,
  Vector3 = 2,
  Vector4 = 3,
  Quaternion = 4,
  Color = 5,
  Ray = 6,
  Bounds = 7,
  LayerMask = 8,
  RaycastHit = 9,
  Touch = 10,
  Rect = 11,
};
inline constexpr int kValueTagCount = 12;

// The Lua name of a kind ("Vector3"); "" for None.
std::string_view ValueTagName(ValueTag tag) noexcept;

// The value types of one state: the Lua library that defines them, run once when the state is
// created, and the kinds' metatables for the host's reads and pushes. Reads never raise.
class ValueTypes {
 public:
  // Runs the embedded library (under protection; a failure throws HostFailure).
  void Load(LuaState& state);

  // The kind of the value at idx: a table whose metatable is one of the kinds'; else None.
  ValueTag TagOf(lua_State* L, int idx) const noexcept;
  bool Is(lua_State* L, int idx, ValueTag tag) const noexcept;
  // The kind whose metatable (the global `Vector3` ...) is the value at idx; else None.
  ValueTag KindOf(lua_State* L, int idx) const noexcept;
  // Gives the table on top of the stack the kind's metatable.
  void SetMetatable(lua_State* L, ValueTag tag) const noexcept {
    lua_rawgeti(L, LUA_REGISTRYINDEX, refs_[static_cast<int>(tag)]);
    lua_setmetatable(L, -2);
  }

 private:
  std::array<int, kValueTagCount> refs_{};
  std::array<const void*, kValueTagCount> metatables_{};
};

}  // namespace bridge
