/*
 * Moves engine value types such as vectors, colors and raycast hits between host structs and Lua
 * tables. ValueTypes::Load runs the embedded Lua library and records one metatable per kind; it
 * must come before the type tests, which compare a table's metatable with those records. Bindings
 * enter through ValueStack: Get checks for a table and hands its absolute index to the kind's
 * Form, which reads the fields raw, while Push lets Form build a new table and attach the
 * metatable. Reading never looks at the metatable, so untagged tables convert as well.
 */
#include "platform/bridge/ValueTypes.h"

#include "platform/bridge/EmbeddedLua.h"
#include "platform/bridge/LuaState.h"
#include "platform/bridge/ValueStack.h"
#include "platform/engine/Transform.h"

namespace bridge {

namespace {

// Indexed by the number of a ValueTag, so the order must follow that enumeration. The loops below
// start at 1 and so pass over the first entry.
constexpr std::string_view kNames[kValueTagCount] = {"",           "Vector2",    "Vector3", "Vector4",
                                                     "Quaternion", "Color",      "Ray",     "Bounds",
                                                     "LayerMask",  "RaycastHit", "Touch",   "Rect"};

// The field readers push a key before they use the table's index, which would shift a relative
// one. With three values on the stack, -1 becomes 3; positive indices and pseudo-indices
// (LUA_REGISTRYINDEX and below) stay as they are.
int Absolute(lua_State* L, int idx) {
  return idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(L) + idx + 1 : idx;
}

// ---- raw field access (nothing here raises but Lua's out-of-memory error) ----

float Number(lua_State* L, int table, const char* key, float fallback = 0) {
  // A raw read runs no __index metamethod, so a field the table itself lacks gives the fallback,
  // even if its metatable could supply one.
  lua_pushstring(L, key);
  lua_rawget(L, table);
  float value = fallback;
  // lua_isnumber also accepts numeric strings: "1.5" reads as 1.5, while a boolean or a table
  // leaves the fallback.
  if (lua_isnumber(L, -1)) value = ToFloat(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return value;
}

// The table must be on top when this is called; the key and value pushed here move it to -3.
void SetNumber(lua_State* L, const char* key, double value) {
  lua_pushstring(L, key);
  lua_pushnumber(L, value);
  lua_rawset(L, -3);
}

engine::Vector2 ReadVector2(lua_State* L, int t) {
  return {Number(L, t, "x"), Number(L, t, "y")};
}
engine::Vector3 ReadVector3(lua_State* L, int t) {
  return {Number(L, t, "x"), Number(L, t, "y"), Number(L, t, "z")};
}

// Runs read(L, absolute index of the table at t.key) when that field is a table; else fallback.
template <class T, class Read>
T Nested(lua_State* L, int t, const char* key, Read read, T fallback = T{}) {
  lua_pushstring(L, key);
  lua_rawget(L, t);
  T value = fallback;
  // The field needs only to be a table, not one of the right kind. Its index is the current top,
  // which is absolute and holds until the pop below, so read must leave the stack balanced.
  if (lua_type(L, -1) == LUA_TTABLE) value = read(L, lua_gettop(L));
  lua_pop(L, 1);
  return value;
}

// Leaves the new table on top. Its metatable is what later lets Is and TagOf recognize the kind;
// the fields alone would not.
void PushVector2(lua_State* L, const ValueTypes& types, engine::Vector2 v) {
  lua_createtable(L, 0, 2);
  SetNumber(L, "x", v.x);
  SetNumber(L, "y", v.y);
  types.SetMetatable(L, ValueTag::Vector2);
}
void PushVector3(lua_State* L, const ValueTypes& types, const engine::Vector3& v) {
  lua_createtable(L, 0, 3);
  SetNumber(L, "x", v.x);
  SetNumber(L, "y", v.y);
  SetNumber(L, "z", v.z);
  types.SetMetatable(L, ValueTag::Vector3);
}
// Stores the value on top of the stack as field key of the table below it.
void SetTop(lua_State* L, const char* key) {
  // lua_rawset wants the key below the value, so the stack goes from table, value, key to table,
  // key, value before the store.
  lua_pushstring(L, key);
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

// Per kind: reading the fields of the table at absolute index t, and pushing a new value.
template <class T>
struct Form;

template <>
struct Form<engine::Vector2> {
  static engine::Vector2 Read(lua_State* L, LuaState&, int t) { return ReadVector2(L, t); }
  static void Push(lua_State* L, LuaState& state, const engine::Vector2& v) {
    PushVector2(L, state.GetValueTypes(), v);
  }
};
template <>
struct Form<engine::Vector3> {
  static engine::Vector3 Read(lua_State* L, LuaState&, int t) { return ReadVector3(L, t); }
  static void Push(lua_State* L, LuaState& state, const engine::Vector3& v) {
    PushVector3(L, state.GetValueTypes(), v);
  }
};
template <>
struct Form<engine::Vector4> {
  static engine::Vector4 Read(lua_State* L, LuaState&, int t) {
    return {Number(L, t, "x"), Number(L, t, "y"), Number(L, t, "z"), Number(L, t, "w")};
  }
  static void Push(lua_State* L, LuaState& state, const engine::Vector4& v) {
    lua_createtable(L, 0, 4);
    SetNumber(L, "x", v.x);
    SetNumber(L, "y", v.y);
    SetNumber(L, "z", v.z);
    SetNumber(L, "w", v.w);
    state.GetValueTypes().SetMetatable(L, ValueTag::Vector4);
  }
};
template <>
struct Form<engine::Quaternion> {
  static engine::Quaternion Read(lua_State* L, LuaState&, int t) {
    // With w falling back to 1, an empty table reads as the identity rotation (0, 0, 0, 1) rather
    // than as four zeros.
    return {Number(L, t, "x"), Number(L, t, "y"), Number(L, t, "z"), Number(L, t, "w", 1)};
  }
  static void Push(lua_State* L, LuaState& state, const engine::Quaternion& q) {
    lua_createtable(L, 0, 4);
    SetNumber(L, "x", q.x);
    SetNumber(L, "y", q.y);
    SetNumber(L, "z", q.z);
    SetNumber(L, "w", q.w);
    state.GetValueTypes().SetMetatable(L, ValueTag::Quaternion);
  }
};
template <>
struct Form<engine::Color> {
  static engine::Color Read(lua_State* L, LuaState&, int t) {
    // A table without a is opaque: {r = 1} reads as (1, 0, 0, 1).
    return {Number(L, t, "r"), Number(L, t, "g"), Number(L, t, "b"), Number(L, t, "a", 1)};
  }
  static void Push(lua_State* L, LuaState& state, const engine::Color& c) {
    lua_createtable(L, 0, 4);
    SetNumber(L, "r", c.r);
    SetNumber(L, "g", c.g);
    SetNumber(L, "b", c.b);
    SetNumber(L, "a", c.a);
    state.GetValueTypes().SetMetatable(L, ValueTag::Color);
  }
};
template <>
struct Form<engine::Ray> {
  static engine::Ray Read(lua_State* L, LuaState&, int t) {
    engine::Ray ray;
    ray.origin = Nested<engine::Vector3>(L, t, "origin", ReadVector3);
    // Forward stands in only when direction is no table at all. A table that is there is read
    // field by field, so {x = 1} gives (1, 0, 0) and an empty one gives the zero vector.
    ray.direction = Nested<engine::Vector3>(L, t, "direction", ReadVector3, engine::Vector3::Forward());
    return ray;
  }
  static void Push(lua_State* L, LuaState& state, const engine::Ray& ray) {
    const ValueTypes& types = state.GetValueTypes();
    lua_createtable(L, 0, 2);
    // Each nested push leaves one value above the outer table and SetTop takes it off again, so
    // the outer table is back on top for SetMetatable.
    PushVector3(L, types, ray.origin);
    SetTop(L, "origin");
    PushVector3(L, types, ray.direction);
    SetTop(L, "direction");
    types.SetMetatable(L, ValueTag::Ray);
  }
};
template <>
struct Form<engine::Bounds> {
  static engine::Bounds Read(lua_State* L, LuaState&, int t) {
    engine::Bounds bounds;
    bounds.center = Nested<engine::Vector3>(L, t, "center", ReadVector3);
    // Only center and extents are read; a table that gives other fields instead, such as size,
    // gets zero extents.
    bounds.extents = Nested<engine::Vector3>(L, t, "extents", ReadVector3);
    return bounds;
  }
  static void Push(lua_State* L, LuaState& state, const engine::Bounds& bounds) {
    const ValueTypes& types = state.GetValueTypes();
    lua_createtable(L, 0, 2);
    PushVector3(L, types, bounds.center);
    SetTop(L, "center");
    PushVector3(L, types, bounds.extents);
    SetTop(L, "extents");
    types.SetMetatable(L, ValueTag::Bounds);
  }
};
template <>
struct Form<engine::LayerMask> {
  static engine::LayerMask Read(lua_State* L, LuaState&, int t) {
    return engine::LayerMask(ToInt32(Number(L, t, "value")));
  }
  static void Push(lua_State* L, LuaState& state, const engine::LayerMask& mask) {
    lua_createtable(L, 0, 1);
    SetNumber(L, "value", mask.value);
    state.GetValueTypes().SetMetatable(L, ValueTag::LayerMask);
  }
};
template <>
struct Form<engine::RaycastHit> {
  static engine::RaycastHit Read(lua_State* L, LuaState& state, int t) {
    engine::RaycastHit hit;
    hit.point = Nested<engine::Vector3>(L, t, "point", ReadVector3);
    hit.normal = Nested<engine::Vector3>(L, t, "normal", ReadVector3);
    hit.distance = Number(L, t, "distance");
    lua_pushliteral(L, "transform");
    lua_rawget(L, t);
    bool ok = false;
    // ok is required by CastObject but not looked at here: a transform field that holds something
    // else reads as null and does not fail the whole conversion.
    hit.transform = detail::CastObject<engine::Transform>(L, state, -1, nullptr, ok);
    lua_pop(L, 1);
    return hit;
  }
  static void Push(lua_State* L, LuaState& state, const engine::RaycastHit& hit) {
    const ValueTypes& types = state.GetValueTypes();
    lua_createtable(L, 0, 4);
    PushVector3(L, types, hit.point);
    SetTop(L, "point");
    PushVector3(L, types, hit.normal);
    SetTop(L, "normal");
    SetNumber(L, "distance", hit.distance);
    // PushObject has to leave exactly one value, since SetTop stores whatever is on top.
    state.PushObject(L, hit.transform.Get());
    SetTop(L, "transform");
    types.SetMetatable(L, ValueTag::RaycastHit);
  }
};
template <>
struct Form<engine::Touch> {
  static engine::Touch Read(lua_State* L, LuaState&, int t) {
    engine::Touch touch;
    touch.fingerId = ToInt32(Number(L, t, "fingerId"));
    touch.position = Nested<engine::Vector2>(L, t, "position", ReadVector2);
    touch.deltaPosition = Nested<engine::Vector2>(L, t, "deltaPosition", ReadVector2);
    int phase = ToInt32(Number(L, t, "phase"));
    // A negative number or one past Canceled becomes Canceled, so the cast yields only phases in
    // that range. A missing phase reads as 0 and passes the check.
    touch.phase = phase >= 0 && phase <= static_cast<int>(engine::TouchPhase::Canceled)
                      ? static_cast<engine::TouchPhase>(phase)
                      : engine::TouchPhase::Canceled;
    return touch;
  }
  static void Push(lua_State* L, LuaState& state, const engine::Touch& touch) {
    const ValueTypes& types = state.GetValueTypes();
    lua_createtable(L, 0, 4);
    SetNumber(L, "fingerId", touch.fingerId);
    PushVector2(L, types, touch.position);
    SetTop(L, "position");
    PushVector2(L, types, touch.deltaPosition);
    SetTop(L, "deltaPosition");
    SetNumber(L, "phase", static_cast<int>(touch.phase));
    types.SetMetatable(L, ValueTag::Touch);
  }
};

template <>
struct Form<engine::Rect> {
  static engine::Rect Read(lua_State* L, LuaState&, int t) {
    return {Number(L, t, "x"), Number(L, t, "y"), Number(L, t, "width"), Number(L, t, "height")};
  }
  static void Push(lua_State* L, LuaState& state, const engine::Rect& rect) {
    lua_createtable(L, 0, 4);
    SetNumber(L, "x", rect.x);
    SetNumber(L, "y", rect.y);
    SetNumber(L, "width", rect.width);
    SetNumber(L, "height", rect.height);
    state.GetValueTypes().SetMetatable(L, ValueTag::Rect);
  }
};

}  // namespace

// The range check keeps a tag outside the table from reading past kNames; it gives an empty view
// instead.
std::string_view ValueTagName(ValueTag tag) noexcept {
  int index = static_cast<int>(tag);
  return index >= 0 && index < kValueTagCount ? kNames[index] : std::string_view();
}

// Compiles the library, calls it with a table from kind name to tag number, and expects back a
// table from kind name to metatable. A chunk that does not compile, or a kind missing from the
// result, ends in HostFailure.
void ValueTypes::Load(LuaState& state) {
  lua_State* L = state.GetMain();
  // The leading "=" makes Lua show the chunk name as written in messages and tracebacks.
  if (luaL_loadbuffer(L, embedded::kValueTypes.data(), embedded::kValueTypes.size(), "=ValueTypes.lua") !=
      0) {
    // The message is copied before the pop, after which Lua may collect the string.
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    throw HostFailure(message);
  }
  lua_createtable(L, 0, kValueTagCount);
  for (int tag = 1; tag < kValueTagCount; ++tag) {
    lua_pushlstring(L, kNames[tag].data(), kNames[tag].size());
    lua_pushnumber(L, tag);
    lua_rawset(L, -3);
  }
  // The chunk lies just below the name table, which becomes its single argument; the one result
  // takes their place on the stack.
  state.PCall(L, 1, 1);
  for (int tag = 1; tag < kValueTagCount; ++tag) {
    lua_pushlstring(L, kNames[tag].data(), kNames[tag].size());
    lua_rawget(L, -2);
    if (lua_type(L, -1) != LUA_TTABLE) {
      // Drops both the wrong field and the library table, so the stack is balanced when the
      // exception leaves.
      lua_pop(L, 2);
      throw HostFailure("the value type library lacks " + std::string(kNames[tag]));
    }
    // The address has to be taken first, because luaL_ref pops the metatable. The registry
    // reference then keeps the metatable alive, so its address cannot be reused by another table
    // while the tests compare against it.
    metatables_[tag] = lua_topointer(L, -1);
    refs_[tag] = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_pop(L, 1);
}

// Finds the kind of a value by the address of its metatable, without reading a field.
// lua_getmetatable pushes nothing when there is none, so the early return needs no pop; a plain {x
// = 1, y = 2} ends there as None.
ValueTag ValueTypes::TagOf(lua_State* L, int idx) const noexcept {
  if (lua_type(L, idx) != LUA_TTABLE || !lua_getmetatable(L, idx)) return ValueTag::None;
  const void* metatable = lua_topointer(L, -1);
  lua_pop(L, 1);
  for (int tag = 1; tag < kValueTagCount; ++tag) {
    if (metatables_[tag] == metatable) return static_cast<ValueTag>(tag);
  }
  return ValueTag::None;
}

// Compares the table itself, not its metatable: the Vector3 metatable gives Vector3 here, while a
// vector that carries it gives None.
ValueTag ValueTypes::KindOf(lua_State* L, int idx) const noexcept {
  if (lua_type(L, idx) != LUA_TTABLE) return ValueTag::None;
  const void* table = lua_topointer(L, idx);
  for (int tag = 1; tag < kValueTagCount; ++tag) {
    if (metatables_[tag] == table) return static_cast<ValueTag>(tag);
  }
  return ValueTag::None;
}

// One comparison instead of the scan in TagOf, for when the wanted kind is known. The tag is used
// as an index unchecked, so it must be below kValueTagCount.
bool ValueTypes::Is(lua_State* L, int idx, ValueTag tag) const noexcept {
  if (lua_type(L, idx) != LUA_TTABLE || !lua_getmetatable(L, idx)) return false;
  bool is = lua_topointer(L, -1) == metatables_[static_cast<int>(tag)];
  lua_pop(L, 1);
  return is;
}

namespace detail {

template <class T, ValueTag Tag>
bool ValueStack<T, Tag>::Test(lua_State* L, LuaState& state, int idx) noexcept {
  return state.GetValueTypes().Is(L, idx, Tag);
}

template <class T, ValueTag Tag>
T ValueStack<T, Tag>::Get(lua_State* L, LuaState& state, int idx) {
  // Numbers are taken before the table check, for this type alone: 8 gives the mask with value 8.
  // lua_type tells strings apart, so "8" still fails. Test does not pass for such a number, as it
  // wants the tagged table.
  if constexpr (std::is_same_v<T, engine::LayerMask>) {
    if (lua_type(L, idx) == LUA_TNUMBER) return engine::LayerMask(ToInt32(lua_tonumber(L, idx)));
  }
  if (lua_type(L, idx) != LUA_TTABLE) ThrowExpected(L, state, idx, ValueTagName(Tag));
  return Form<T>::Read(L, state, Absolute(L, idx));
}

template <class T, ValueTag Tag>
void ValueStack<T, Tag>::Push(lua_State* L, LuaState& state, const T& value) {
  Form<T>::Push(L, state, value);
}

// The member templates are defined in this source file, so other sources can link only against the
// kinds instantiated here. A new kind needs a line here along with its Form, its name in kNames
// and its Stack specialization.
template struct ValueStack<engine::Vector2, ValueTag::Vector2>;
template struct ValueStack<engine::Vector3, ValueTag::Vector3>;
template struct ValueStack<engine::Vector4, ValueTag::Vector4>;
template struct ValueStack<engine::Quaternion, ValueTag::Quaternion>;
template struct ValueStack<engine::Color, ValueTag::Color>;
template struct ValueStack<engine::Ray, ValueTag::Ray>;
template struct ValueStack<engine::Bounds, ValueTag::Bounds>;
template struct ValueStack<engine::LayerMask, ValueTag::LayerMask>;
template struct ValueStack<engine::RaycastHit, ValueTag::RaycastHit>;
template struct ValueStack<engine::Touch, ValueTag::Touch>;
template struct ValueStack<engine::Rect, ValueTag::Rect>;

}  // namespace detail

}  // namespace bridge
