#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "assets/pools/PooledItem.h"
#include "platform/bridge/LuaFunction.h"
#include "assets/pools/IPagingListItem.h"

namespace club {

// A pooled row whose look is written in Lua: spawn, despawn and refresh call the functions
// "<luaFile>.ObjEnable" (key), "<luaFile>.ObjDisable" () and "<luaFile>.ItemRefresh" (data, index)
// of the app's Lua manager. A missing function is skipped silently; a failing one is logged, and
// the item's own fields are set in any case.
class LuaPooledItem : public PooledItem, public IPagingListItem {
 public:
  // Set on the row template.
  std::string luaFile;

  // The app's Lua function at a dotted name (null when missing or without a Lua manager). The
  // start-up installs the Lua manager's look-up here, the script host sitting above the assets;
  // without it no function is called.
  static inline std::function<bridge::FunctionHolder(const std::string& name)> findLuaFunction;

  void OnSpawn(const std::string& key) override;
  void OnDespawn() override;
  void Refresh(const bridge::Variant& data, std::int32_t index);

  void ItemRefresh(const bridge::Variant& data, std::int32_t index) override { Refresh(data, index); }
  void Focus() override {}

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  template <class... A>
  void CallLua(const char* member, const A&... args);
};

}  // namespace club
