#include "bindings/framework/FrameworkWraps.h"
#include "core/LogUtils.h"
#include "platform/engine/Console.h"

namespace club::bindings {

namespace {

using bridge::Fixed;

// Every argument as a log value: nil stays empty, strings and numbers are their text, booleans
// "True"/"False", other values their Lua type name.
std::vector<LogValue> ValueList(lua_State* L) {
  std::vector<LogValue> values;
  const int count = lua_gettop(L);
  values.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    switch (lua_type(L, i)) {
      case LUA_TNIL:
        values.push_back(LogValue::Nil());
        break;
      case LUA_TSTRING:
      case LUA_TNUMBER: {
        std::size_t length = 0;
        lua_pushvalue(L, i);
        const char* text = lua_tolstring(L, -1, &length);
        values.push_back(LogValue::Text(std::string(text, length)));
        lua_pop(L, 1);
        break;
      }
      case LUA_TBOOLEAN:
        values.push_back(LogValue::Text(lua_toboolean(L, i) ? "True" : "False"));
        break;
      default:
        values.push_back(LogValue::Text(lua_typename(L, lua_type(L, i))));
        break;
    }
  }
  return values;
}

template <void (*Write)(const std::vector<LogValue>&)>
int ValuesBody(lua_State* L, bridge::LuaState&) {
  Write(ValueList(L));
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
