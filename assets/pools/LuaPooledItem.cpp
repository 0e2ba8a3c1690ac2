#include "assets/pools/LuaPooledItem.h"

#include <exception>

#include "platform/bridge/Call.h"
#include "core/app/AppContainer.h"
#include "core/app/ManagerNames.h"
#include "platform/engine/Console.h"
#include "script/LuaManager.h"

namespace club {

template <class... A>
void LuaPooledItem::CallLua(const char* member, const A&... args) {
  if (!AppContainerExists()) return;
  auto* lua = dynamic_cast<ClubFramework::LuaManager*>(AppContainer().FindManagerComponent(ManagerNames::Lua));
  if (lua == nullptr) return;
  try {
    bridge::FunctionHolder function = lua->GetFunction(luaFile + member);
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
