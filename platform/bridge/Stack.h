#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bridge/Callback.h"
#include "platform/bridge/HostFailure.h"
#include "platform/bridge/Int64Value.h"
#include "platform/bridge/LuaApi.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/bridge/LuaState.h"
#include "platform/bridge/Numbers.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/Ref.h"

// Conversions between Lua values and host values, one Stack<T> per host type:
//   static T    Get(lua_State*, LuaState&, int idx)   the argument conversion; throws ArgumentError
//   static bool Test(lua_State*, LuaState&, int idx)  the type test of overload choice; never fails
//   static void Push(lua_State*, LuaState&, const T&) the result push
// Every read here uses only calls that cannot raise a Lua error (lua_type, lua_to*, lua_touserdata,
// lua_gettop): they run inside a binding's guarded body.
namespace bridge {

// "none" for an absent position, the class's full name for a proxy, else the Lua type name.
std::string TypeNameAt(lua_State* L, const LuaState& state, int idx);
[[noreturn]] void ThrowExpected(lua_State* L, const LuaState& state, int idx, std::string_view expected);

// A nullable host string: nil is no string, which is not the empty string.
using NullableString = std::optional<std::string>;
// Bytes that cross as a Lua string of their length (zero bytes kept).
using Bytes = std::vector<std::uint8_t>;

template <class T>
struct Stack;

// ---- numbers ----

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4) struct Stack<T> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return lua_type(L, idx) == LUA_TNUMBER; }
  static T Get(lua_State* L, LuaState& state, int idx) {
    // lua_tonumber gives 0 for what is no number (numeric strings convert): one API call for the
    // common case.
    double number = lua_tonumber(L, idx);
    if (number == 0 && !lua_isnumber(L, idx)) ThrowExpected(L, state, idx, "number");
    if constexpr (std::is_signed_v<T>) {
      return static_cast<T>(ToInt32(number));
    } else {
      return static_cast<T>(ToUInt32(number));
    }
  }
  static void Push(lua_State* L, LuaState&, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <class T>
requires std::is_floating_point_v<T>
struct Stack<T> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return lua_type(L, idx) == LUA_TNUMBER; }
  static T Get(lua_State* L, LuaState& state, int idx) {
    // lua_tonumber gives 0 for what is no number (numeric strings convert): one API call for the
    // common case.
    double number = lua_tonumber(L, idx);
    if (number == 0 && !lua_isnumber(L, idx)) ThrowExpected(L, state, idx, "number");
    if constexpr (std::is_same_v<T, float>) {
      return ToFloat(number);
    } else {
      return static_cast<T>(number);
    }
  }
  static void Push(lua_State* L, LuaState&, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

template <>
struct Stack<bool> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) != LUA_TBOOLEAN) ThrowExpected(L, state, idx, "boolean");
    return lua_toboolean(L, idx) != 0;
  }
  static void Push(lua_State* L, LuaState&, bool value) { lua_pushboolean(L, value ? 1 : 0); }
};

// 64-bit integers: a number (truncated toward zero, clamped; not-a-number 0) or the bridge's 64-bit
// value; pushed as the bridge's 64-bit value.
namespace detail {
std::int64_t NumberToInt64(double number) noexcept;
std::uint64_t NumberToUInt64(double number) noexcept;
}  // namespace detail

template <class T>
requires(std::is_integral_v<T> && sizeof(T) == 8) struct Stack<T> {
  static constexpr bool kUnsigned = std::is_unsigned_v<T>;
  static bool Test(lua_State* L, LuaState&, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) return !kUnsigned || lua_tonumber(L, idx) >= 0;
    std::optional<Int64Value> value = Int64Value::Get(L, idx);
    return value.has_value() && (!kUnsigned || value->IsUnsigned());
  }
  static T Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER || (lua_type(L, idx) == LUA_TSTRING && lua_isnumber(L, idx))) {
      double number = lua_tonumber(L, idx);
      if constexpr (kUnsigned) {
        return detail::NumberToUInt64(number);
      } else {
        return detail::NumberToInt64(number);
      }
    }
    std::optional<Int64Value> value = Int64Value::Get(L, idx);
    if (!value) ThrowExpected(L, state, idx, kUnsigned ? "ulong" : "long");
    return static_cast<T>(value->Bits());
  }
  static void Push(lua_State* L, LuaState&, T value) {
    if constexpr (kUnsigned) {
      Int64Value::PushUnsigned(L, value);
    } else {
      Int64Value::PushSigned(L, value);
    }
  }
};

// ---- strings ----

namespace detail {
// A string or a number (its Lua text form); nil gives null; anything else fails.
const char* ReadString(lua_State* L, LuaState& state, int idx, std::size_t* length);
inline bool TestString(lua_State* L, int idx) noexcept {
  int type = lua_type(L, idx);
  return type == LUA_TSTRING || type == LUA_TNIL;
}
}  // namespace detail

// A plain host string receives "" for nil; members that tell null from "" take NullableString.
template <>
struct Stack<std::string> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return detail::TestString(L, idx); }
  static std::string Get(lua_State* L, LuaState& state, int idx) {
    std::size_t length = 0;
    const char* text = detail::ReadString(L, state, idx, &length);
    return text != nullptr ? std::string(text, length) : std::string();
  }
  static void Push(lua_State* L, LuaState&, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
  }
};

template <>
struct Stack<NullableString> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return detail::TestString(L, idx); }
  static NullableString Get(lua_State* L, LuaState& state, int idx) {
    std::size_t length = 0;
    const char* text = detail::ReadString(L, state, idx, &length);
    if (text == nullptr) return std::nullopt;
    return std::string(text, length);
  }
  static void Push(lua_State* L, LuaState&, const NullableString& value) {
    if (!value) {
      lua_pushnil(L);
    } else {
      lua_pushlstring(L, value->data(), value->size());
    }
  }
};

// Valid while the argument stays on the stack (the whole binding call).
template <>
struct Stack<std::string_view> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return detail::TestString(L, idx); }
  static std::string_view Get(lua_State* L, LuaState& state, int idx) {
    std::size_t length = 0;
    const char* text = detail::ReadString(L, state, idx, &length);
    return text != nullptr ? std::string_view(text, length) : std::string_view();
  }
  static void Push(lua_State* L, LuaState&, std::string_view value) {
    lua_pushlstring(L, value.data(), value.size());
  }
};

template <>
struct Stack<const char*> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return detail::TestString(L, idx); }
  static const char* Get(lua_State* L, LuaState& state, int idx) {
    std::size_t length = 0;
    return detail::ReadString(L, state, idx, &length);
  }
  static void Push(lua_State* L, LuaState&, const char* value) {
    if (value == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, value);
    }
  }
};

// ---- byte and list arguments ----

template <>
struct Stack<Bytes> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept { return detail::TestString(L, idx); }
  static Bytes Get(lua_State* L, LuaState& state, int idx);
  static void Push(lua_State* L, LuaState&, const Bytes& value) {
    lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
  }
};

template <>
struct Stack<std::vector<std::string>> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    return lua_type(L, idx) == LUA_TTABLE || lua_type(L, idx) == LUA_TNIL;
  }
  static std::vector<std::string> Get(lua_State* L, LuaState& state, int idx);
  // A sequence table (keys 1 to n).
  static void Push(lua_State* L, LuaState& state, const std::vector<std::string>& value);
};

template <>
struct Stack<std::vector<std::int32_t>> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    return lua_type(L, idx) == LUA_TTABLE || lua_type(L, idx) == LUA_TNIL;
  }
  static std::vector<std::int32_t> Get(lua_State* L, LuaState& state, int idx);
  static void Push(lua_State* L, LuaState& state, const std::vector<std::int32_t>& value);
};

template <>
struct Stack<std::optional<std::int32_t>> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    return lua_type(L, idx) == LUA_TNUMBER || lua_type(L, idx) == LUA_TNIL;
  }
  static std::optional<std::int32_t> Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNIL) return std::nullopt;
    return Stack<std::int32_t>::Get(L, state, idx);
  }
  static void Push(lua_State* L, LuaState&, const std::optional<std::int32_t>& value) {
    if (!value) {
      lua_pushnil(L);
    } else {
      lua_pushnumber(L, *value);
    }
  }
};

// ---- Lua values held by the host ----

template <>
struct Stack<FunctionHolder> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    return lua_type(L, idx) == LUA_TFUNCTION || lua_type(L, idx) == LUA_TNIL;
  }
  static FunctionHolder Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNIL) return nullptr;
    if (lua_type(L, idx) != LUA_TFUNCTION) ThrowExpected(L, state, idx, "function");
    return state.MakeFunction(L, idx);
  }
  static void Push(lua_State* L, LuaState&, const FunctionHolder& value) {
    if (!value) {
      lua_pushnil(L);
    } else {
      value->Push(L);
    }
  }
};

template <>
struct Stack<TableHolder> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    return lua_type(L, idx) == LUA_TTABLE || lua_type(L, idx) == LUA_TNIL;
  }
  static TableHolder Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNIL) return nullptr;
    if (lua_type(L, idx) != LUA_TTABLE) ThrowExpected(L, state, idx, "table");
    return state.MakeTable(L, idx);
  }
  static void Push(lua_State* L, LuaState&, const TableHolder& value) {
    if (!value) {
      lua_pushnil(L);
    } else {
      value->Push(L);
    }
  }
};

// ---- enumerations ----

template <class E>
requires std::is_enum_v<E>
struct Stack<E> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNIL) return true;
    const ClassInfo* cls = state.ClassOf<E>();
    return cls != nullptr && lua_type(L, idx) == LUA_TUSERDATA && state.ClassOfValue(L, idx) == cls;
  }
  static E Get(lua_State* L, LuaState& state, int idx) {
    const ClassInfo* cls = state.ClassOf<E>();
    if (cls == nullptr) {
      // Not registered as an enumeration: numbers stand for its values.
      return static_cast<E>(Stack<std::int32_t>::Get(L, state, idx));
    }
    if (lua_type(L, idx) == LUA_TUSERDATA && state.ClassOfValue(L, idx) == cls) {
      return static_cast<E>(static_cast<const EnumBox*>(lua_touserdata(L, idx))->value);
    }
    if (lua_type(L, idx) == LUA_TNIL) throw engine::NullReferenceError(std::string(texts::kNullReference));
    ThrowExpected(L, state, idx, cls->fullName);
  }
  static void Push(lua_State* L, LuaState& state, E value) {
    if (const ClassInfo* cls = state.ClassOf<E>()) {
      state.PushEnum(L, cls, static_cast<std::int64_t>(value));
    } else {
      lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::int64_t>(value)));
    }
  }
};

// ---- host objects ----

namespace detail {

// The full name scripts see for T: its class's, else the engine registry's, else the C++ name.
template <class T>
std::string ExpectedName(const LuaState& state) {
  if (const ClassInfo* cls = state.ClassOf<T>()) return cls->fullName;
  if (const engine::TypeInfo* info = engine::TypeRegistry::Instance().Of<T>()) return info->GetFullName();
  return QualifiedTypeName(typeid(T));
}

// The T behind the value at idx: null for nil and for a proxy of an empty slot; `ok` false when the
// value is neither, nor a proxy of a T.
template <class T>
T* CastObject(lua_State* L, LuaState& state, int idx, ObjectSlot** slotOut, bool& ok) {
  ok = true;
  int type = lua_type(L, idx);
  if (type == LUA_TNIL) return nullptr;
  if (type != LUA_TUSERDATA) {
    ok = false;
    return nullptr;
  }
  const ClassInfo* target = state.ClassOf<T>();
  ObjectSlot* slot = state.SlotAt(L, idx, target);
  if (slot == nullptr) {
    const ClassInfo* cls = state.ClassOfValue(L, idx, target);
    ok = cls != nullptr && (cls->kind == ClassKind::Class || cls->kind == ClassKind::Delegate);
    return nullptr;
  }
  if (slotOut != nullptr) *slotOut = slot;
  void* ptr = nullptr;
  if (target != nullptr) {
    ptr = state.CastSlot(*slot, target);
  } else if constexpr (std::is_base_of_v<engine::Object, T>) {
    ptr = slot->engineObject != nullptr ? dynamic_cast<T*>(slot->engineObject) : nullptr;
  } else if (slot->cls->cppType == std::type_index(typeid(T))) {
    ptr = slot->ptr;
  } else if (slot->hostType != nullptr && *slot->hostType == typeid(T)) {
    ptr = slot->hostPtr;
  }
  ok = ptr != nullptr;
  return static_cast<T*>(ptr);
}

template <class T>
T* GetObject(lua_State* L, LuaState& state, int idx, ObjectSlot** slotOut = nullptr) {
  bool ok = false;
  T* object = CastObject<T>(L, state, idx, slotOut, ok);
  if (!ok) ThrowExpected(L, state, idx, ExpectedName<T>(state));
  return object;
}

template <class T>
bool TestObject(lua_State* L, LuaState& state, int idx) {
  bool ok = false;
  CastObject<T>(L, state, idx, nullptr, ok);
  return ok;
}

template <class T>
concept BoundClass =
    std::is_class_v<T> && !std::is_base_of_v<CallbackBase, T> && !std::is_same_v<T, LuaState>;

}  // namespace detail

template <class T>
requires detail::BoundClass<T>
struct Stack<T*> {
  static bool Test(lua_State* L, LuaState& state, int idx) { return detail::TestObject<T>(L, state, idx); }
  static T* Get(lua_State* L, LuaState& state, int idx) {
    return detail::GetObject<std::remove_const_t<T>>(L, state, idx);
  }
  static void Push(lua_State* L, LuaState& state, T* value) { state.PushObject(L, value); }
};

template <class T>
requires detail::BoundClass<T>
struct Stack<std::shared_ptr<T>> {
  static bool Test(lua_State* L, LuaState& state, int idx) { return detail::TestObject<T>(L, state, idx); }
  static std::shared_ptr<T> Get(lua_State* L, LuaState& state, int idx) {
    ObjectSlot* slot = nullptr;
    T* object = detail::GetObject<std::remove_const_t<T>>(L, state, idx, &slot);
    if (object == nullptr) return nullptr;
    return std::shared_ptr<T>(slot->keep, object);
  }
  static void Push(lua_State* L, LuaState& state, const std::shared_ptr<T>& value) {
    state.PushObject(L, value.get(), value);
  }
};

template <class T>
struct Stack<engine::Ref<T>> {
  static bool Test(lua_State* L, LuaState& state, int idx) { return detail::TestObject<T>(L, state, idx); }
  static engine::Ref<T> Get(lua_State* L, LuaState& state, int idx) {
    return engine::Ref<T>(detail::GetObject<T>(L, state, idx));
  }
  static void Push(lua_State* L, LuaState& state, const engine::Ref<T>& value) {
    state.PushObject(L, value.Get());
  }
};

// ---- delegates ----

namespace detail {
void PushCallbackObject(lua_State* L, LuaState& state, ClassInfo* cls, const CallbackBase& callback,
                        std::shared_ptr<void> copy, void* typed);
}

// Builds a callback of delegate type D from a Lua function (and self table): the shared
// do-nothing callback for no function; else bound to the state's wrapper of that function.
template <class D>
D CreateDelegate(LuaState& state, const FunctionHolder& function, const TableHolder& self, bool withSelf);

template <class D>
requires std::is_base_of_v<CallbackBase, D>
struct Stack<D> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    int type = lua_type(L, idx);
    if (type == LUA_TNIL) return true;
    if (type != LUA_TUSERDATA) return false;
    const ClassInfo* cls = state.ClassOfValue(L, idx);
    if (cls == nullptr) return false;
    if (state.SlotAt(L, idx) == nullptr)
      return cls->kind == ClassKind::Class || cls->kind == ClassKind::Delegate;
    return cls == state.ClassOf<D>();
  }
  static D Get(lua_State* L, LuaState& state, int idx) {
    int type = lua_type(L, idx);
    const ClassInfo* cls = state.ClassOf<D>();
    if (type == LUA_TNIL) return D();
    if (type == LUA_TFUNCTION) {
      if (cls == nullptr || !cls->hasCreator)
        throw engine::NullReferenceError(std::string(texts::kNullReference));
      return CreateDelegate<D>(state, state.MakeFunction(L, idx), nullptr, false);
    }
    if (type == LUA_TUSERDATA && cls != nullptr) {
      if (ObjectSlot* slot = state.SlotAt(L, idx); slot != nullptr && slot->cls == cls) {
        return *static_cast<const D*>(slot->ptr);
      }
    }
    ThrowExpected(L, state, idx, cls != nullptr ? cls->fullName : QualifiedTypeName(typeid(D)));
  }
  static void Push(lua_State* L, LuaState& state, const D& value) {
    if (!value) {
      lua_pushnil(L);
      return;
    }
    auto copy = std::make_shared<D>(value);
    void* typed = copy.get();
    detail::PushCallbackObject(L, state, state.ClassOf<D>(), value, std::move(copy), typed);
  }
};

template <class D>
D CreateDelegate(LuaState& state, const FunctionHolder& function, const TableHolder& self, bool withSelf) {
  if (!function || !function->IsAlive()) return DoNothingCallback<D>();
  bool useSelf = withSelf && self != nullptr;
  std::shared_ptr<CallbackWrapper> wrapper = state.GetWrapper(function, useSelf ? self : nullptr);
  D callback;
  callback.BindWrapper(std::move(wrapper), useSelf);
  return callback;
}

}  // namespace bridge
