#pragma once

#include "platform/bridge/Stack.h"
#include "platform/bridge/ValueTypes.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Geometry.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"

// Conversions of the engine's value types to and from the bridge's Lua value forms (ValueTypes.lua).
// Reading takes the fields raw from any table (a plain {x = 1, y = 2} too), missing fields reading
// as 0 (alpha and w of a quaternion as 1); what is no table fails with "<Kind> expected, got ...".
// The type test of overload choice passes only for a table carrying the kind's tag.
namespace bridge {

namespace detail {
template <class T, ValueTag Tag>
struct ValueStack {
  static bool Test(lua_State* L, LuaState& state, int idx) noexcept;
  static T Get(lua_State* L, LuaState& state, int idx);
  static void Push(lua_State* L, LuaState& state, const T& value);
};
}  // namespace detail

template <>
struct Stack<engine::Vector2> : detail::ValueStack<engine::Vector2, ValueTag::Vector2> {};
template <>
struct Stack<engine::Vector3> : detail::ValueStack<engine::Vector3, ValueTag::Vector3> {};
template <>
struct Stack<engine::Vector4> : detail::ValueStack<engine::Vector4, ValueTag::Vector4> {};
template <>
struct Stack<engine::Quaternion> : detail::ValueStack<engine::Quaternion, ValueTag::Quaternion> {};
template <>
struct Stack<engine::Color> : detail::ValueStack<engine::Color, ValueTag::Color> {};
template <>
struct Stack<engine::Ray> : detail::ValueStack<engine::Ray, ValueTag::Ray> {};
template <>
struct Stack<engine::Bounds> : detail::ValueStack<engine::Bounds, ValueTag::Bounds> {};
// A layer mask also reads from a plain number (the mask bits).
template <>
struct Stack<engine::LayerMask> : detail::ValueStack<engine::LayerMask, ValueTag::LayerMask> {};
template <>
struct Stack<engine::RaycastHit> : detail::ValueStack<engine::RaycastHit, ValueTag::RaycastHit> {};
// The phase is the number of the engine's TouchPhase.
template <>
struct Stack<engine::Touch> : detail::ValueStack<engine::Touch, ValueTag::Touch> {};
// x, y (the lower-left corner), width and height.
template <>
struct Stack<engine::Rect> : detail::ValueStack<engine::Rect, ValueTag::Rect> {};

}  // namespace bridge
