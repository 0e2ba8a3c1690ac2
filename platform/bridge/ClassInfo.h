#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/bridge/LuaApi.h"

namespace engine {
class Object;
class TypeInfo;
}  // namespace engine

namespace bridge {

class LuaState;

// The C++ qualified name with dots ("ClubFramework.PanelManager"), as scripts would see the type.
std::string QualifiedTypeName(const std::type_info& type);

enum class ClassKind { Class, StaticLibrary, Enumeration, Delegate };

// One registered Lua name of a class, in registration order.
struct MemberRecord {
  std::string name;
  bool isFunction = true;
  bool canRead = false;
  bool canWrite = false;
  // An instance member: its self (position 1) is checked by the frame.
  bool isInstance = false;
};

// A class as the bridge knows it: its Lua table (which is also its proxies' metatable), its names,
// its base as scripts see it and the pointer casts between the C++ types. Owned by the LuaState.
struct ClassInfo {
  ClassKind kind = ClassKind::Class;
  std::string luaName;
  std::string fullName;
  std::string modulePath;
  std::type_index cppType = std::type_index(typeid(void));
  ClassInfo* base = nullptr;
  // False while the class is only a placeholder that a derived class named as its base.
  bool registered = false;
  // Its place among the registered classes (a placeholder is made earlier than it is registered).
  std::size_t registrationOrder = 0;

  // Registry references: the class table (the class reference), its readers and writers.
  int ref = LUA_NOREF;
  int gettersRef = LUA_NOREF;
  int settersRef = LUA_NOREF;
  // The member walk of __index (LuaState.cpp): {class table, readers, the base's walk, this walk}.
  int walkRef = LUA_NOREF;
  // Enumerations: value -> proxy.
  int enumCacheRef = LUA_NOREF;
  const void* tablePointer = nullptr;

  // Casts. `ptr` values are pointers to cppType.
  void* (*toBase)(void* ptr) = nullptr;                         // to the base's cppType
  void* (*fromBase)(void* basePtr) = nullptr;                   // checked down-cast; null when not this class
  void* (*fromEngineObject)(engine::Object* object) = nullptr;  // checked; engine classes only
  engine::Object* (*toEngineObject)(void* ptr) = nullptr;
  bool (*reportsNull)(const void* ptr) = nullptr;  // "equal to null" (destroyed engine objects)
  std::string (*toText)(const void* ptr, const ClassInfo& cls) = nullptr;
  // Arrays and lists: pushes a new sequence table (from 1) of the elements of the container at idx
  // (an absolute index); may throw the frame's failure.
  int (*pushSequence)(lua_State* L, LuaState& state, int idx) = nullptr;
  // Delegates: whether the type has a creator that builds it from a Lua function.
  bool hasCreator = false;

  std::vector<MemberRecord> members;
  std::vector<ClassInfo*> derived;

  // True when this class is `other` or derives from it.
  bool IsA(const ClassInfo* other) const noexcept;
  // Casts a pointer of this class to `target` along the base chain; null when `target` is not a base.
  void* CastTo(void* ptr, const ClassInfo* target) const noexcept;
  void RecordMember(const std::string& name, bool isFunction, bool canRead, bool canWrite, bool isInstance);
};

}  // namespace bridge
