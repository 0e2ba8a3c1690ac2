#include "bindings/framework/FrameworkWraps.h"
#include "core/log/LogUtils.h"
#include "core/text/CompositeFormat.h"
#include "platform/bridge/Int64Value.h"
#include "platform/bridge/ObjectTable.h"
#include "platform/engine/Console.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace club::bindings {

namespace {

using bridge::Fixed;

// A script number as the host writes a double: a whole number with all its digits
// (1234567890123456, not Lua's 1.2345678901235e+15), any other the shortest text that reads back
// as the same number, and "NaN", "Infinity", "-Infinity".
std::string NumberText(double value) {
  if (std::isfinite(value) && value == std::trunc(value)) {
    // Up to 309 digits for the largest double, and the sign.
    char digits[320];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, written.ptr);
  }
  return CompositeFormat::FormatNumber(value, "");
}

// The text of one Lua value as the logger prints it; nothing for nil. Strings are their text,
// numbers as NumberText writes them, booleans "True"/"False", 64-bit integers their digits, bridge
// objects their text (engine objects "name (Class)"); tables and functions their type name.
std::optional<std::string> ValueText(lua_State* L, bridge::LuaState& state, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
      return std::nullopt;
    case LUA_TNUMBER:
      return NumberText(lua_tonumber(L, idx));
    case LUA_TSTRING: {
      std::size_t length = 0;
      lua_pushvalue(L, idx);
      const char* text = lua_tolstring(L, -1, &length);
      std::string value(text, length);
      lua_pop(L, 1);
      return value;
    }
    case LUA_TBOOLEAN:
      return std::string(lua_toboolean(L, idx) ? "True" : "False");
    case LUA_TUSERDATA:
      if (const auto number = bridge::Int64Value::Get(L, idx)) return number->ToString();
      if (const bridge::ObjectSlot* slot = state.SlotAt(L, idx)) {
        return slot->cls->toText != nullptr ? slot->cls->toText(slot->ptr, *slot->cls) : slot->cls->fullName;
      }
      break;
    default:
      break;
  }
  return std::string(lua_typename(L, lua_type(L, idx)));
}

// Every argument as a log value, nil as an empty entry; a host array or list becomes the list of
// its elements' texts.
std::vector<LogValue> ValueList(lua_State* L, bridge::LuaState& state) {
  std::vector<LogValue> values;
  const int count = lua_gettop(L);
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    const bridge::ObjectSlot* slot = lua_type(L, i) == LUA_TUSERDATA ? state.SlotAt(L, i) : nullptr;
    if (slot != nullptr && slot->cls->pushSequence != nullptr) {
      slot->cls->pushSequence(L, state, i);
      const int table = lua_gettop(L);
      std::vector<std::optional<std::string>> elements;
      const auto length = static_cast<int>(lua_objlen(L, table));
      for (int n = 1; n <= length; ++n) {
        lua_rawgeti(L, table, n);
        elements.push_back(ValueText(L, state, lua_gettop(L)));
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
      values.push_back(LogValue::List(std::move(elements)));
      continue;
    }
    const auto text = ValueText(L, state, i);
    values.push_back(text ? LogValue::Text(*text) : LogValue::Nil());
  }
  return values;
}

template <void (*Write)(const std::vector<LogValue>&)>
int ValuesBody(lua_State* L, bridge::LuaState& state) {
  Write(ValueList(L, state));
  return 0;
}

int RegisterLogTypeBody(lua_State* L, bridge::LuaState& state) {
  std::vector<std::int32_t> types;
  for (int i = 1; i <= lua_gettop(L); ++i) {
    types.push_back(static_cast<std::int32_t>(bridge::Stack<engine::LogType>::Get(L, state, i)));
  }
  if (!types.empty()) LogUtils::RegisterLogType(types);
  return 0;
}

}  // namespace

void LogUtilsWrap::Register(bridge::LuaState& L) {
  L.BeginStaticLibrary("LogUtils");
  L.Function("RegisterLogType", &bridge::Guarded<&RegisterLogTypeBody>);
  L.Function("RegisterLogger",
             Fixed<[](std::shared_ptr<ILogSink> sink) { LogUtils::RegisterLogger(std::move(sink)); }>);
  L.Function("UpdateTime", Fixed<&LogUtils::UpdateTime>);
  L.Function("Debug", &bridge::Guarded<&ValuesBody<&LogUtils::Debug>>);
  L.Function("Warn", &bridge::Guarded<&ValuesBody<&LogUtils::Warn>>);
  L.Function("Error", &bridge::Guarded<&ValuesBody<&LogUtils::Error>>);
  L.Function("FlushFile", Fixed<&LogUtils::FlushFile>);
  L.Function("LogFile", &bridge::Guarded<&ValuesBody<&LogUtils::LogFile>>);
  L.Function("InitLogWithDuration", Fixed<&LogUtils::InitLogWithDuration>);
  L.Function("LogWithDuration", &bridge::Guarded<&ValuesBody<&LogUtils::LogWithDuration>>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
