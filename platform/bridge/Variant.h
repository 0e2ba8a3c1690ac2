#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "platform/bridge/LuaFunction.h"
#include "platform/bridge/ValueStack.h"

namespace bridge {

// Any host value, as a member declared to take or give "any value" sees it. Pushed by its
// runtime kind: null nil; booleans; numbers of every width up to 32 bits and floats as numbers;
// 64-bit integers as the bridge's 64-bit values; strings; byte buffers as byte strings; the value
// types in their Lua forms; function and table holders as their Lua values; anything else (enum
// values, host objects, engine objects, arrays, delegates) through its own Stack push.
// Read from Lua: nil null, boolean, number (a double), string, a value-type table as its value,
// another table a table holder, function a function holder, 64-bit value, thread a thread holder,
// a proxy its object.
class Variant {
 public:
  // A value of another host type with the push of its Stack.
  struct Boxed {
    std::shared_ptr<const void> value;
    void (*push)(lua_State* L, LuaState& state, const void* value) = nullptr;
    const std::type_info* type = nullptr;
    // What equality compares: the object for pointers, shared pointers and proxies, else the copy.
    const void* identity = nullptr;
  };
  using Storage =
      std::variant<std::monostate, bool, double, std::int64_t, std::uint64_t, std::string, Bytes,
                   engine::Vector2, engine::Vector3, engine::Vector4, engine::Quaternion, engine::Color,
                   engine::Ray, engine::Bounds, engine::LayerMask, engine::RaycastHit, engine::Touch, engine::Rect,
                   FunctionHolder, TableHolder, std::shared_ptr<LuaThread>, Boxed>;

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(const char* text) {
    if (text != nullptr) storage_ = std::string(text);
  }
  // Every other host value.
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, Variant>) Variant(T&& value) {
    Assign(std::forward<T>(value));
  }

  bool IsNull() const noexcept { return std::holds_alternative<std::monostate>(storage_); }
  const Storage& GetStorage() const noexcept { return storage_; }
  // The stored value when it is a T (numbers up to 32 bits are held as double).
  template <class T>
  const T* GetIf() const noexcept {
    if constexpr (requires { std::get_if<T>(&storage_); }) {
      return std::get_if<T>(&storage_);
    } else {
      const Boxed* boxed = std::get_if<Boxed>(&storage_);
      if (boxed == nullptr || *boxed->type != typeid(T)) return nullptr;
      return static_cast<const T*>(boxed->value.get());
    }
  }

  // Equal when of the same kind and value; boxed values by identity of the boxed copy, held objects
  // (pointers, shared pointers) by the object.
  friend bool operator==(const Variant& a, const Variant& b);

  void Push(lua_State* L, LuaState& state) const;
  static Variant Read(lua_State* L, LuaState& state, int idx);

 private:
  template <class T>
  void Assign(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, bool>) {
      storage_ = value;
    } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == 8) {
      if constexpr (std::is_signed_v<Plain>) {
        storage_ = static_cast<std::int64_t>(value);
      } else {
        storage_ = static_cast<std::uint64_t>(value);
      }
    } else if constexpr (std::is_arithmetic_v<Plain>) {
      storage_ = static_cast<double>(value);
    } else if constexpr (std::is_same_v<Plain, std::string_view>) {
      storage_ = std::string(value);
    } else if constexpr (requires { Storage(std::forward<T>(value)); } && !std::is_pointer_v<Plain> &&
                         !std::is_enum_v<Plain>) {
      storage_ = std::forward<T>(value);
    } else {
      if constexpr (std::is_pointer_v<Plain> || requires { value == nullptr; }) {
        if (value == nullptr) return;
      }
      Boxed boxed;
      auto copy = std::make_shared<const Plain>(std::forward<T>(value));
      const Plain& held = *copy;
      boxed.value = copy;
      boxed.push = [](lua_State* L, LuaState& state, const void* p) {
        Stack<Plain>::Push(L, state, *static_cast<const Plain*>(p));
      };
      boxed.type = &typeid(Plain);
      if constexpr (std::is_pointer_v<Plain>) {
        boxed.identity = held;
      } else if constexpr (requires { held.get(); }) {
        boxed.identity = static_cast<const void*>(held.get());
      } else {
        boxed.identity = boxed.value.get();
      }
      storage_ = std::move(boxed);
    }
  }

  Storage storage_;
};

template <>
struct Stack<std::shared_ptr<LuaThread>> {
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    return lua_type(L, idx) == LUA_TTHREAD || lua_type(L, idx) == LUA_TNIL;
  }
  static std::shared_ptr<LuaThread> Get(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNIL) return nullptr;
    if (lua_type(L, idx) != LUA_TTHREAD) ThrowExpected(L, state, idx, "thread");
    return state.MakeThread(L, idx);
  }
  static void Push(lua_State* L, LuaState&, const std::shared_ptr<LuaThread>& value) {
    if (!value) {
      lua_pushnil(L);
    } else {
      value->Push(L);
    }
  }
};

template <>
struct Stack<Variant> {
  static bool Test(lua_State*, LuaState&, int) noexcept { return true; }
  static Variant Get(lua_State* L, LuaState& state, int idx) { return Variant::Read(L, state, idx); }
  static void Push(lua_State* L, LuaState& state, const Variant& value) { value.Push(L, state); }
};

}  // namespace bridge
