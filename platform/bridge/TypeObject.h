#pragma once

#include <string>

#include "platform/bridge/ClassInfo.h"
#include "platform/bridge/LuaState.h"
#include "platform/bridge/Stack.h"

namespace bridge {

// A host type as scripts name it: a class table (what bridge.typeof gives). Host code reads the
// class's full name, which is the engine type registry's name for engine classes.
struct TypeObject {
  const ClassInfo* cls = nullptr;
  const std::string& FullName() const { return cls->fullName; }
};

namespace detail {
inline const ClassInfo* ClassTableAt(lua_State* L, const LuaState& state, int idx) {
  if (lua_type(L, idx) != LUA_TTABLE) return nullptr;
  const void* table = lua_topointer(L, idx);
  for (const ClassInfo* cls : state.GetClasses()) {
    if (cls->tablePointer == table) return cls;
  }
  return nullptr;
}
}  // namespace detail

template <>
struct Stack<TypeObject> {
  static bool Test(lua_State* L, LuaState& state, int idx) { return detail::ClassTableAt(L, state, idx) != nullptr; }
  static TypeObject Get(lua_State* L, LuaState& state, int idx) {
    const ClassInfo* cls = detail::ClassTableAt(L, state, idx);
    if (cls == nullptr) ThrowExpected(L, state, idx, "System.Type");
    return {cls};
  }
  static void Push(lua_State* L, LuaState&, const TypeObject& type) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, type.cls->ref);
  }
};

}  // namespace bridge
