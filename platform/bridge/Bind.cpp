#include "platform/bridge/Bind.h"

#include "platform/bridge/Traceback.h"

namespace bridge {

namespace detail {

void RecordArgumentError(lua_State* L, LuaState& state, const ArgumentError& error) {
  const FunctionInfo& info = CurrentInfo(L);
  state.RecordFailure(texts::BadArgument(error.GetPosition(), info.name, error.what()),
                      std::current_exception());
}

void RecordMisuse(lua_State* L, LuaState& state, const MisuseError& error) {
  const FunctionInfo& info = CurrentInfo(L);
  const std::string& fullName = info.cls != nullptr ? info.cls->fullName : std::string();
  std::string text = error.IsConstructor() ? texts::InvalidCtorArguments(fullName)
                                           : texts::InvalidArguments(fullName, info.name);
  text += '\n';
  text += Traceback(L, 1);
  state.RecordFailure(std::move(text), std::current_exception());
}

void RecordFailure(LuaState& state, const std::exception& error) {
  state.RecordFailure(error.what(), std::current_exception());
}

void RecordOutOfMemory(lua_State* L, LuaState& state, const std::bad_alloc& error) {
  const FunctionInfo& info = CurrentInfo(L);
  std::string member = info.cls != nullptr ? info.cls->fullName + "." + info.name : info.name;
  state.RecordFailure(member + ": not enough memory (" + error.what() + ")", std::current_exception());
}

engine::Object* EngineObjectAt(lua_State* L, LuaState& state, int idx) {
  ObjectSlot* slot = state.SlotAt(L, idx);
  if (slot == nullptr) return nullptr;
  if (slot->engineObject == nullptr)
    throw InvalidCastError(texts::InvalidCast(slot->cls->fullName, "engine.Object"));
  return slot->engineObject;
}

int EngineEqualsBody(lua_State* L, LuaState& state) {
  int given = lua_gettop(L);
  if (given != 2) throw HostFailure(texts::NoOverload(given));
  engine::Object* a = EngineObjectAt(L, state, 1);
  engine::Object* b = EngineObjectAt(L, state, 2);
  bool equal = engine::IsAlive(a) || engine::IsAlive(b) ? a == b : true;
  lua_pushboolean(L, equal ? 1 : 0);
  return 1;
}

}  // namespace detail

int EngineEquals(lua_State* L) {
  return Guarded<&detail::EngineEqualsBody>(L);
}

}  // namespace bridge
