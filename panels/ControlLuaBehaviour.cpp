/*
 * Ties a widget to a Lua table that its owner names, instead of one named after the object. Init
 * stores the ids and calls the table at once, and OnDestroy calls it again with the same two ids
 * before the inherited lists are cleared. Because Start is empty, the started flag of the base
 * stays unset.
 */
#include "panels/ControlLuaBehaviour.h"

#include "panels/PanelManager.h"
#include "platform/engine/Console.h"
#include "script/LuaCallAdapter.h"

namespace ClubFramework {

ControlLuaBehaviour::ControlLuaBehaviour() = default;
ControlLuaBehaviour::~ControlLuaBehaviour() = default;

void ControlLuaBehaviour::Init(std::int32_t panelId, std::int32_t id, std::int32_t dataIndex,
                               const std::string& tableName) {
  tableName_ = tableName;
  panelId_ = panelId;
  PanelId = id;
  // Without a table the ids are still stored, but neither Init nor OnDestroy calls Lua.
  if (tableName_.empty()) return;
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    adapter->CallLuaFunc(tableName_ + ".Create", panelId_, PanelId, dataIndex);
  } else {
    engine::Console::LogError("ControlLuaBehaviour.Init PanelCoreManager.callLuaFuncAdapter is null", this);
  }
}

// A control is not a panel: no registry slot, no Lua call, never started.
void ControlLuaBehaviour::Awake() {}
void ControlLuaBehaviour::Start() {}

void ControlLuaBehaviour::OnDestroy() {
  if (!tableName_.empty()) {
    if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
      // A Lua error is logged here so that ClearLists still runs; one thrown by Create in Init
      // reaches the caller.
      try {
        adapter->CallLuaFunc(tableName_ + ".OnDestroy", panelId_, PanelId);
      } catch (const std::exception& error) {
        engine::Console::LogException(error, this);
      }
    } else {
      engine::Console::LogError("ControlLuaBehaviour.OnDestroy PanelCoreManager.callLuaFuncAdapter is null", this);
    }
  }
  ClearLists();
}

}  // namespace ClubFramework
