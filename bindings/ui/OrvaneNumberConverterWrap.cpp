#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bindings/ui/UIComponentWraps.h"
#include "core/text/OrvaneNumberConverter.h"
#include "platform/bridge/Containers.h"
#include "platform/bridge/Int64Value.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/ui/text/Text.h"

namespace club::bindings {

// The converter's overloads tell a signed 64-bit value (a number, or the bridge's signed value)
// from the bridge's unsigned value, which the plain 64-bit test would take for either.
struct SignedLong {
  std::int64_t value = 0;
};
struct UnsignedLong {
  std::uint64_t value = 0;
};

}  // namespace club::bindings

namespace bridge {

template <>
struct Stack<club::bindings::SignedLong> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) return Stack<std::int64_t>::Test(L, state, idx);
    std::optional<Int64Value> value = Int64Value::Get(L, idx);
    return value.has_value() && !value->IsUnsigned();
  }
  static club::bindings::SignedLong Get(lua_State* L, LuaState& state, int idx) {
    return {Stack<std::int64_t>::Get(L, state, idx)};
  }
};

template <>
struct Stack<club::bindings::UnsignedLong> {
  static bool Test(lua_State* L, LuaState&, int idx) {
    std::optional<Int64Value> value = Int64Value::Get(L, idx);
    return value.has_value() && value->IsUnsigned();
  }
  static club::bindings::UnsignedLong Get(lua_State* L, LuaState& state, int idx) {
    return {Stack<std::uint64_t>::Get(L, state, idx)};
  }
};

}  // namespace bridge

namespace club::bindings {

using bridge::Case;
using bridge::Fixed;
using bridge::Get;
using bridge::Overloads;
using bridge::Set;
using C = OrvaneNumberConverter;

namespace {

// Scripts may write nil to the unit list; the converter then has no units (and abbreviating fails).
bool unitsAreNil = false;

// The units as the bridge's character array: one element per unit, so "万亿" reads back as two
// characters, and writing the array back gives the same units.
std::shared_ptr<bridge::CharArray> ReadUnits() {
  if (unitsAreNil) return nullptr;
  return std::make_shared<bridge::CharArray>(C::units);
}

// A unit is one character of the text, not one byte: "万亿" is two units. A string reads as its
// characters (a byte that starts no character as U+FFFD); a character beyond U+FFFF would be two
// units that show apart, so it is refused.
void WriteUnits(std::shared_ptr<bridge::CharArray> units) {
  if (units != nullptr) {
    for (char16_t unit : units->items) {
      if (unit >= 0xD800 && unit <= 0xDFFF) {
        throw std::invalid_argument("OrvaneNumberConverter.units: a unit must be a character up to U+FFFF");
      }
    }
  }
  unitsAreNil = units == nullptr;
  if (units != nullptr) {
    C::units = units->items;
  } else {
    C::units.clear();
  }
}

std::shared_ptr<bridge::VectorArray> Grid(std::vector<engine::Vector3> points) {
  return std::make_shared<bridge::VectorArray>(std::move(points));
}

}  // namespace

void OrvaneNumberConverterWrap::Register(bridge::LuaState& L) {
  L.BeginClass<C>("OrvaneNumberConverter", "OrvaneNumberConverter");
  L.Function("CalculateGrid", Fixed<[](int count) { return Grid(C::CalculateGrid(count)); }>);
  L.Function("ConvertTo",
             Overloads<Case<[](SignedLong v) { return C::ConvertTo(v.value, 3); }>,
                       Case<[](UnsignedLong v) { return C::ConvertTo(v.value, true); }>,
                       Case<[](SignedLong v, double digits) { return C::ConvertTo(v.value, bridge::ToInt32(digits)); }>,
                       Case<[](UnsignedLong v, bool full) { return C::ConvertTo(v.value, full); }>>);
  L.Function("CalculateGridFast", Fixed<[](int count) { return Grid(C::CalculateGridFast(count)); }>);
  L.Function("ConvertFrom", Fixed<[](bridge::NullableString text) {
               if (!text) throw std::invalid_argument("OrvaneNumberConverter.ConvertFrom: the text is null");
               return C::ConvertFrom(*text);
             }>);
  L.Function("ConvertToWithComma",
             Overloads<Case<[](SignedLong v) { return C::ConvertToWithComma(v.value); }>,
                       Case<[](UnsignedLong v) { return C::ConvertToWithComma(v.value); }>,
                       Case<[](bridge::NullableString text) {
                         if (!text) throw std::invalid_argument("OrvaneNumberConverter.ConvertToWithComma: the text is null");
                         return C::ConvertToWithComma(std::string_view(*text));
                       }>>);
  L.Function("ConvertToWithFirstTwo", Fixed<[](std::int64_t v) { return C::ConvertToWithFirstTwo(v); }>);
  L.Function("SetAudio", Fixed<&C::SetAudio>);
  L.Function("SetText", Fixed<&C::SetText>);
  L.Function("New", bridge::New<C>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("units", Get<&ReadUnits>, Set<&WriteUnits>);
  L.EndClass();
}

}  // namespace club::bindings
