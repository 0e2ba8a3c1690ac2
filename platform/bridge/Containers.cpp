#include "platform/bridge/Containers.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/bridge/LuaState.h"
#include "platform/engine/Utf8.h"

namespace bridge {

namespace detail {

void ThrowOutOfRange(std::int64_t index, std::size_t count) {
  throw std::out_of_range("index " + std::to_string(index) + " is out of range (count " +
                          std::to_string(count) + ")");
}

void ThrowReadOnlyCollection() { throw HostFailure(std::string(texts::kReadOnlyCollection)); }

namespace {

// A number key of an array or list beyond the int range (or NaN) would reach get_Item/set_Item
// clamped by the int conversion, and the range error would show the clamped index: raised here
// with the script's own index. Only Lua values live here, so raising is safe on both VMs.
void RaiseIfFarIndex(lua_State* L) {
  if (lua_toboolean(L, lua_upvalueindex(3)) || lua_type(L, 2) != LUA_TNUMBER) return;
  const lua_Number index = lua_tonumber(L, 2);
  if (index >= -2147483648.0 && index <= 2147483647.0) return;
  lua_pushliteral(L, "index ");
  if (index != index) {
    lua_pushliteral(L, "nan");
  } else {
    lua_pushvalue(L, 2);
  }
  lua_pushliteral(L, " is out of range (count ");
  if (luaL_callmeta(L, 1, "__len") == 0) lua_pushliteral(L, "?");
  lua_pushliteral(L, ")");
  lua_concat(L, 5);
  lua_error(L);
}

// __index of containers: (proxy, key). Upvalues: the class's own __index, get_Item, whether
// string keys that name no member are items.
int ItemIndex(lua_State* L) {
  // Called by hand with fewer arguments, the missing ones are nil rather than whatever lies past
  // the top of the stack.
  lua_settop(L, 2);
  RaiseIfFarIndex(L);
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1) || !lua_toboolean(L, lua_upvalueindex(3))) return 1;
    lua_pop(L, 1);
  }
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

// __newindex of containers: (proxy, key, value). String keys go to the members unless they are
// items (dictionaries).
int ItemNewIndex(lua_State* L) {
  lua_settop(L, 3);
  RaiseIfFarIndex(L);
  bool member = lua_type(L, 2) == LUA_TSTRING && !lua_toboolean(L, lua_upvalueindex(3));
  lua_pushvalue(L, lua_upvalueindex(member ? 1 : 2));
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, 3);
  lua_call(L, 3, 0);
  return 0;
}

void ReplaceAccess(lua_State* L, const char* metamethod, const char* item, lua_CFunction access,
                   bool stringItems) {
  lua_pushstring(L, metamethod);
  lua_pushstring(L, metamethod);
  lua_rawget(L, -3);
  lua_pushstring(L, item);
  lua_rawget(L, -4);
  lua_pushboolean(L, stringItems ? 1 : 0);
  lua_pushcclosure(L, access, 3);
  lua_rawset(L, -3);
}

}  // namespace

void InstallItemAccess(LuaState& state, int classRef, bool stringItems) {
  lua_State* L = state.GetMain();
  lua_rawgeti(L, LUA_REGISTRYINDEX, classRef);
  ReplaceAccess(L, "__index", "get_Item", &ItemIndex, stringItems);
  ReplaceAccess(L, "__newindex", "set_Item", &ItemNewIndex, stringItems);
  lua_pop(L, 1);
}

namespace {
template <class A>
std::shared_ptr<A> GetCharacters(lua_State* L, LuaState& state, int idx, std::string_view expected) {
  int type = lua_type(L, idx);
  if (type == LUA_TNIL) return nullptr;
  if (type == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, idx, &length);
    auto array = std::make_shared<A>();
    if constexpr (std::is_same_v<A, CharArray>) {
      const std::u16string units = engine::Utf8ToUtf16(std::string_view(text, length));
      array->items.assign(units.begin(), units.end());
    } else {
      array->items.assign(text, text + length);
    }
    return array;
  }
  ObjectSlot* slot = nullptr;
  bool ok = false;
  A* array = CastObject<A>(L, state, idx, &slot, ok);
  if (!ok) ThrowExpected(L, state, idx, expected);
  if (array == nullptr) return nullptr;
  return std::shared_ptr<A>(slot->keep, array);
}
}  // namespace

std::shared_ptr<ByteArray> GetByteArray(lua_State* L, LuaState& state, int idx) {
  return GetCharacters<ByteArray>(L, state, idx, "string or byte[]");
}

std::shared_ptr<CharArray> GetCharArray(lua_State* L, LuaState& state, int idx) {
  return GetCharacters<CharArray>(L, state, idx, "string or char[]");
}

std::shared_ptr<StringArray> GetStringArray(lua_State* L, LuaState& state, int idx) {
  int type = lua_type(L, idx);
  if (type == LUA_TNIL) return nullptr;
  if (type == LUA_TTABLE) {
    auto array = std::make_shared<StringArray>();
    int count = static_cast<int>(lua_objlen(L, idx));
    array->items.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, idx, i);
      bool isString = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNIL;
      std::size_t length = 0;
      const char* text = isString ? lua_tolstring(L, -1, &length) : nullptr;
      array->items.emplace_back(text != nullptr ? std::string(text, length) : std::string());
      lua_pop(L, 1);
      if (!isString) ThrowExpected(L, state, idx, "string[]");
    }
    return array;
  }
  ObjectSlot* slot = nullptr;
  bool ok = false;
  StringArray* array = CastObject<StringArray>(L, state, idx, &slot, ok);
  if (!ok) ThrowExpected(L, state, idx, "string[]");
  if (array == nullptr) return nullptr;
  return std::shared_ptr<StringArray>(slot->keep, array);
}

}  // namespace detail

namespace {

// The same text for a number on both VMs (their own forms of not-a-number differ).
std::string NumberText(double number) {
  if (std::isnan(number)) return "nan";
  if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", number);
  return text;
}

// An integer element holds a number only when it keeps it unchanged: whole and in the type's
// range (300 would become 44 in a byte, 255.7 would become 255, not-a-number 0).
template <class T>
void CheckFits(lua_State* L, int idx, int position, const std::string& typeName) {
  if constexpr (std::is_integral_v<T>) {
    if (lua_type(L, idx) != LUA_TNUMBER && !(lua_type(L, idx) == LUA_TSTRING && lua_isnumber(L, idx))) return;
    const double number = lua_tonumber(L, idx);
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (number >= low && number <= high && std::trunc(number) == number) return;
    throw HostFailure("bridge.toarray: the value " + NumberText(number) + " at position " +
                      std::to_string(position) + " does not fit " + typeName);
  }
}

// Copies the table's elements 1..n into a new array of T; a value that does not fit fails with the
// conversion's message, or with its position.
template <class T>
std::shared_ptr<HostArray<T>> CopyElements(lua_State* L, LuaState& state, const std::string& typeName,
                                           const ClassInfo* elementClass = nullptr) {
  auto array = std::make_shared<HostArray<T>>();
  int count = static_cast<int>(lua_objlen(L, 1));
  array->items.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, 1, i);
    int top = lua_gettop(L);
    try {
      if (elementClass != nullptr && !lua_isnil(L, top)) {
        ObjectSlot* slot = state.SlotAt(L, top);
        if (slot == nullptr || !slot->cls->IsA(elementClass))
          throw HostFailure(texts::Expected(elementClass->fullName, TypeNameAt(L, state, top)));
      }
      CheckFits<T>(L, top, i, typeName);
      array->items.push_back(Stack<T>::Get(L, state, top));
    } catch (const ArgumentError& error) {
      throw HostFailure(error.what());
    }
    lua_pop(L, 1);
  }
  return array;
}

const ClassInfo* ClassOfTable(lua_State* L, LuaState& state, int idx) {
  for (const ClassInfo* cls : state.GetClasses()) {
    if (cls->tablePointer == lua_topointer(L, idx)) return cls;
  }
  return nullptr;
}

// bridge.toarray(values, type)
int ToArray(lua_State* L, LuaState& state) {
  if (lua_type(L, 1) != LUA_TTABLE) ThrowExpected(L, state, 1, "table");
  if (state.GetValueTypes().KindOf(L, 2) == ValueTag::Vector3) {
    detail::PushArray(L, state, CopyElements<engine::Vector3>(L, state, "Vector3"));
    return 1;
  }
  const ClassInfo* cls = lua_type(L, 2) == LUA_TTABLE ? ClassOfTable(L, state, 2) : nullptr;
  if (cls == nullptr) ThrowExpected(L, state, 2, "type");
  if (cls->fullName == "System.Byte") {
    detail::PushArray(L, state, CopyElements<std::uint8_t>(L, state, cls->fullName));
  } else if (cls->fullName == "System.Char") {
    detail::PushArray(L, state, CopyElements<char16_t>(L, state, cls->fullName));
  } else if (cls->fullName == "System.String") {
    detail::PushArray(L, state, CopyElements<std::string>(L, state, cls->fullName));
  } else if (cls == state.GetRootClass()) {
    detail::PushArray(L, state, CopyElements<Variant>(L, state, cls->fullName));
  } else if (cls->kind == ClassKind::Class) {
    detail::PushArray(L, state, CopyElements<Variant>(L, state, cls->fullName, cls));
  } else {
    throw HostFailure("no host array of " + cls->fullName);
  }
  return 1;
}

// bridge.isnull(x): nil, a proxy of an empty slot, or an object that reports itself null.
int IsNull(lua_State* L, LuaState& state) {
  bool null = false;
  if (lua_isnoneornil(L, 1)) {
    null = true;
  } else if (lua_type(L, 1) == LUA_TUSERDATA) {
    const ClassInfo* cls = state.ClassOfValue(L, 1);
    if (cls != nullptr && (cls->kind == ClassKind::Class || cls->kind == ClassKind::Delegate)) {
      ObjectSlot* slot = state.SlotAt(L, 1, cls);
      null = slot == nullptr || (slot->cls->reportsNull != nullptr && slot->cls->reportsNull(slot->ptr));
    }
  }
  lua_pushboolean(L, null ? 1 : 0);
  return 1;
}

// bridge.typeof(x): the class table of a proxy, of a class table itself, or of a full name; the
// kind's table of a value type; else nil.
int TypeOf(lua_State* L, LuaState& state) {
  int type = lua_type(L, 1);
  if (type == LUA_TSTRING) {
    if (const ClassInfo* cls = state.FindClass(lua_tostring(L, 1))) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
      return 1;
    }
  } else if (type == LUA_TUSERDATA) {
    if (const ClassInfo* cls = state.ClassOfValue(L, 1)) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
      return 1;
    }
  } else if (type == LUA_TTABLE) {
    if (ClassOfTable(L, state, 1) != nullptr) {
      lua_settop(L, 1);
      return 1;
    }
    if (state.GetValueTypes().TagOf(L, 1) != ValueTag::None) {
      lua_getmetatable(L, 1);
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

// bridge.tolstring(x): the bytes of a byte array, the UTF-8 text of a character array, a string
// itself; else nil.
int ToLString(lua_State* L, LuaState& state) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    lua_settop(L, 1);
    return 1;
  }
  bool ok = false;
  if (const ByteArray* bytes = detail::CastObject<ByteArray>(L, state, 1, nullptr, ok);
      ok && bytes != nullptr) {
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes->items.data()), bytes->items.size());
    return 1;
  }
  if (const CharArray* chars = detail::CastObject<CharArray>(L, state, 1, nullptr, ok);
      ok && chars != nullptr) {
    const std::string text = engine::Utf16ToUtf8(std::u16string_view(chars->items.data(), chars->items.size()));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
  }
  lua_pushnil(L);
  return 1;
}

}  // namespace

void InstallContainers(LuaState& state) {
  state.BeginModule("System");
  for (const char* name : {"Byte", "Char", "String"}) {
    state.BeginStaticLibrary(name);
    state.EndStaticLibrary();
  }
  state.BeginClass<ArrayBase>("Array", "System.Array");
  state.Variable("Length", Get<&ArrayBase::GetLength>, nullptr);
  state.EndClass();
  RegisterArray<std::uint8_t>(state, "Byte[]", "System.Byte[]");
  RegisterArray<char16_t>(state, "Char[]", "System.Char[]");
  RegisterArray<std::string>(state, "String[]", "System.String[]");
  RegisterArray<engine::Vector3>(state, "Vector3[]", "Vector3[]");
  RegisterArray<Variant>(state, "Object[]", "System.Object[]");
  state.EndModule();
  state.BeginModule("bridge");
  state.Function("toarray", &Guarded<&ToArray>);
  state.Function("isnull", &Guarded<&IsNull>);
  state.Function("typeof", &Guarded<&TypeOf>);
  state.Function("tolstring", &Guarded<&ToLString>);
  state.EndModule();
}

}  // namespace bridge
