#include "panels/PanelManager.h"

#include "panels/LuaBehaviour.h"
#include "panels/UIConfigManager.h"

namespace ClubFramework {

PanelManager::PanelManager() = default;
PanelManager::~PanelManager() = default;

void PanelManager::Initialize() {
  registry_.clear();
  freeSlots_ = 0;
  loadingPanels_.clear();
}

void PanelManager::OnRelease() {
  callLuaFuncAdapter = nullptr;
  onSetPanelActive = {};
}

}  // namespace ClubFramework

namespace ClubFramework {

std::int32_t PanelManager::AddLuaBehaviour(LuaBehaviour* behaviour) {
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    if (registry_[i].Get() == behaviour) return static_cast<std::int32_t>(i);
  }
  if (freeSlots_ > 0) {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
      if (!registry_[i]) {
        registry_[i] = behaviour;
        --freeSlots_;
        return static_cast<std::int32_t>(i);
      }
    }
  }
  registry_.emplace_back(behaviour);
  return static_cast<std::int32_t>(registry_.size() - 1);
}

}  // namespace ClubFramework
