#include "assets/pools/LuaPooledItem.h"

#include <exception>

#include "platform/bridge/Call.h"
#include "platform/engine/Console.h"

namespace club {

template <class... A>
void LuaPooledItem::CallLua(const char* member, const A&... args) {
  if (!findLuaFunction) return;
  try {
    bridge::FunctionHolder function = findLuaFunction(luaFile + member);
    if (function) function->Call(args...);
  } catch (const std::exception& error) {
    // A row's script fault must not stop the list: the item is placed all the same.
    engine::Console::LogException(error, this);
  }
}

void LuaPooledItem::OnSpawn(const std::string& key) {
  PooledItem::OnSpawn(key);
  CallLua(".ObjEnable", key);
}

void LuaPooledItem::OnDespawn() {
  PooledItem::OnDespawn();
  CallLua(".ObjDisable");
}

void LuaPooledItem::Refresh(const bridge::Variant& data, std::int32_t index) { CallLua(".ItemRefresh", data, index); }

}  // namespace club
