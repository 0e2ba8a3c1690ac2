#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/SingletonBase.h"

namespace ClubFramework {

// One panel's run-time record ("panel_config" panel_info / default_data).
struct UIPanelInfo {
  std::string name;
  std::int32_t func_type = 0;
  std::int32_t canvas_type = 0;
  bool auto_remove = false;
  bool use_loading = false;
  float delete_time = 10.0f;
  bool is_mask = false;
  std::int32_t loadingPriority = 900;
};

struct UIPanelInfoList {
  std::vector<std::shared_ptr<UIPanelInfo>> panel_info;
};

// One function group: which panels open with a panel of this type, and which types it pushes aside.
struct UIFuncInfo {
  std::int32_t func_type = 0;
  std::vector<std::string> accompanying;
  bool unexclusion = false;
  std::vector<std::int32_t> exclusion;
  std::vector<std::string> close_accompanying;
};

struct UIFuncList {
  std::vector<std::shared_ptr<UIFuncInfo>> func_info;
};

// The root of the UI configuration.
struct UIInfo {
  float inspection_frequency = 10.0f;
  std::int32_t canvas_count = 0;
  std::int32_t canvas_depth = 0;
  std::shared_ptr<UIPanelInfo> default_data;
  std::shared_ptr<UIPanelInfoList> panel_list;
  std::shared_ptr<UIFuncList> func_list;
};

// The UI configuration the panel manager reads: stored once at start-up, read-only afterwards.
// Main thread only.
class UIConfigManager : public club::SingletonBase<UIConfigManager> {
 public:
  UIConfigManager() = default;

  // Stores the root; a later call replaces it.
  void Init(std::shared_ptr<UIInfo> info);
  // The stored root; null (logged) before Init.
  std::shared_ptr<UIInfo> uiInfo() const;

  // 10 s before Init.
  float InspectionFrequency() const;
  // 4 before Init.
  std::int32_t CanvasCount() const;
  // The listed record of the name, else the default record; null for an empty name (not logged).
  std::shared_ptr<UIPanelInfo> GetPanelInfo(const std::string& name) const;
  // The first group of the type, or null.
  std::shared_ptr<UIFuncInfo> GetFuncInfo(std::int32_t funcType) const;

 private:
  std::shared_ptr<UIInfo> mUIInfo;
};

}  // namespace ClubFramework
