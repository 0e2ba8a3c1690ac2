/*
 * Keeps the root of the UI configuration and answers queries from it. Queries reach the root
 * through uiInfo(), which logs when Init has not stored one; they then return a fixed fallback or
 * null. Records are searched in list order, so with duplicates the first match wins.
 */
#include "panels/UIConfigManager.h"

#include <utility>

#include "platform/engine/Console.h"

namespace ClubFramework {

void UIConfigManager::Init(std::shared_ptr<UIInfo> info) { mUIInfo = std::move(info); }

std::shared_ptr<UIInfo> UIConfigManager::uiInfo() const {
  if (!mUIInfo) engine::Console::LogError("UIConfigManager.uiInfo.get mUIInfo is null. Please use before Init");
  return mUIInfo;
}

float UIConfigManager::InspectionFrequency() const {
  const std::shared_ptr<UIInfo> info = uiInfo();
  return info ? info->inspection_frequency : 10.0f;
}

std::int32_t UIConfigManager::CanvasCount() const {
  const std::shared_ptr<UIInfo> info = uiInfo();
  return info ? info->canvas_count : 4;
}

std::shared_ptr<UIPanelInfo> UIConfigManager::GetPanelInfo(const std::string& name) const {
  if (name.empty()) return nullptr;
  const std::shared_ptr<UIInfo> info = uiInfo();
  if (!info) return nullptr;
  if (info->panel_list) {
    for (const std::shared_ptr<UIPanelInfo>& panel : info->panel_list->panel_info) {
      if (panel && panel->name == name) return panel;
    }
  }
  // Unlisted names share this one record, so its name need not be the one asked for. It is null
  // when the configuration has no default.
  return info->default_data;
}

std::shared_ptr<UIFuncInfo> UIConfigManager::GetFuncInfo(std::int32_t funcType) const {
  const std::shared_ptr<UIInfo> info = uiInfo();
  if (!info || !info->func_list) return nullptr;
  for (const std::shared_ptr<UIFuncInfo>& func : info->func_list->func_info) {
    if (func && func->func_type == funcType) return func;
  }
  return nullptr;
}

}  // namespace ClubFramework
