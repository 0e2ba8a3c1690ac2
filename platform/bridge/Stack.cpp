/*
 * Converts values between the Lua stack and host types. The readers turn nil into an empty
 * container or a null pointer and refuse an unsuitable type by throwing ArgumentError with the
 * argument's index; the list readers pop each element before going on or throwing, so the stack is
 * left level. The list writers leave one new table on top.
 */
#include "platform/bridge/Stack.h"

namespace bridge {

std::string TypeNameAt(lua_State* L, const LuaState& state, int idx) {
  int type = lua_type(L, idx);
  // Lua's own name for an empty index would be "no value".
  if (type == LUA_TNONE) return "none";
  if (type == LUA_TUSERDATA) {
    if (ObjectSlot* slot = state.SlotAt(L, idx)) return slot->cls->fullName;
    if (const ClassInfo* cls = state.ClassOfValue(L, idx)) return cls->fullName;
  }
  return lua_typename(L, type);
}

// ReadString ends on this call without a return of its own, so it must throw on every path.
void ThrowExpected(lua_State* L, const LuaState& state, int idx, std::string_view expected) {
  throw ArgumentError(idx, texts::Expected(expected, TypeNameAt(L, state, idx)));
}

namespace detail {

std::int64_t NumberToInt64(double number) noexcept {
  if (number != number) return 0;
  // 2^63 is exact as a double while INT64_MAX is not, so the bound is tested with >=. Casting a
  // double outside the range is undefined, hence the clamps; infinities clamp by sign, unlike in
  // ToInt32.
  if (number >= 9223372036854775808.0) return INT64_MAX;
  if (number < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(number);
}

// -1 gives 18446744073709551615, and -0.5 truncates to 0.
std::uint64_t NumberToUInt64(double number) noexcept {
  if (number != number) return 0;
  // Negative numbers: the signed value's bits, as for 32-bit unsigned parameters.
  if (number < 0) return static_cast<std::uint64_t>(NumberToInt64(number));
  if (number >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(number);
}

const char* ReadString(lua_State* L, LuaState& state, int idx, std::size_t* length) {
  int type = lua_type(L, idx);
  // For a number, lua_tolstring changes the stack slot itself into a string. The pointer belongs
  // to Lua and holds only while that string stays reachable.
  if (type == LUA_TSTRING || type == LUA_TNUMBER) return lua_tolstring(L, idx, length);
  // *length is not written here, so a caller must not rely on it after a null result.
  if (type == LUA_TNIL) return nullptr;
  ThrowExpected(L, state, idx, "string");
}

void PushCallbackObject(lua_State* L, LuaState& state, ClassInfo* cls, const CallbackBase& callback,
                        std::shared_ptr<void> copy, void* typed) {
  if (cls == nullptr) cls = state.GetRootClass();
  ObjectSlot slot;
  slot.keep = std::move(copy);
  slot.ptr = typed;
  // One proxy per bound target while it lives.
  slot.key = callback.GetIdentity();
  slot.cls = cls;
  slot.live = true;
  state.PushSlot(L, std::move(slot));
}

}  // namespace detail

Bytes Stack<Bytes>::Get(lua_State* L, LuaState& state, int idx) {
  int type = lua_type(L, idx);
  if (type == LUA_TNIL) return {};
  // Numbers are refused here, although ReadString accepts them.
  if (type != LUA_TSTRING) ThrowExpected(L, state, idx, "string or byte[]");
  std::size_t length = 0;
  const char* text = lua_tolstring(L, idx, &length);
  // Copying by length keeps embedded zero bytes.
  return Bytes(reinterpret_cast<const std::uint8_t*>(text),
               reinterpret_cast<const std::uint8_t*>(text) + length);
}

std::vector<std::string> Stack<std::vector<std::string>>::Get(lua_State* L, LuaState& state, int idx) {
  int type = lua_type(L, idx);
  if (type == LUA_TNIL) return {};
  if (type != LUA_TTABLE) ThrowExpected(L, state, idx, "string[]");
  std::size_t count = lua_objlen(L, idx);
  std::vector<std::string> result;
  result.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    lua_rawgeti(L, idx, static_cast<int>(i));
    int element = lua_type(L, -1);
    // Letting only real strings through also means lua_tolstring below never has to convert an
    // element. A nil inside the counted length becomes an empty string, so later elements keep
    // their positions.
    if (element != LUA_TSTRING && element != LUA_TNIL) {
      // The name is taken before the pop, while -1 still refers to the offending element.
      std::string got = TypeNameAt(L, state, -1);
      lua_pop(L, 1);
      throw ArgumentError(idx, texts::Expected("string[]", got));
    }
    std::size_t length = 0;
    const char* text = element == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    result.emplace_back(text != nullptr ? std::string(text, length) : std::string());
    lua_pop(L, 1);
  }
  return result;
}

void Stack<std::vector<std::string>>::Push(lua_State* L, LuaState&, const std::vector<std::string>& value) {
  lua_createtable(L, static_cast<int>(value.size()), 0);
  for (std::size_t i = 0; i < value.size(); ++i) {
    lua_pushlstring(L, value[i].data(), value[i].size());
    // lua_rawseti pops the string, which brings the table back to the top; element 0 goes to Lua
    // index 1.
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
}

std::vector<std::int32_t> Stack<std::vector<std::int32_t>>::Get(lua_State* L, LuaState& state, int idx) {
  int type = lua_type(L, idx);
  if (type == LUA_TNIL) return {};
  if (type != LUA_TTABLE) ThrowExpected(L, state, idx, "int[]");
  std::size_t count = lua_objlen(L, idx);
  std::vector<std::int32_t> result;
  result.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    lua_rawgeti(L, idx, static_cast<int>(i));
    // Stricter than the string list: a nil hole or a numeric string such as "5" is refused.
    if (lua_type(L, -1) != LUA_TNUMBER) {
      std::string got = TypeNameAt(L, state, -1);
      lua_pop(L, 1);
      throw ArgumentError(idx, texts::Expected("int[]", got));
    }
    // Fractions and large values are accepted: 2.9 becomes 2, and 3000000000 clamps to 2147483647.
    result.push_back(ToInt32(lua_tonumber(L, -1)));
    lua_pop(L, 1);
  }
  return result;
}

void Stack<std::vector<std::int32_t>>::Push(lua_State* L, LuaState&, const std::vector<std::int32_t>& value) {
  lua_createtable(L, static_cast<int>(value.size()), 0);
  for (std::size_t i = 0; i < value.size(); ++i) {
    lua_pushnumber(L, value[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
}

}  // namespace bridge
