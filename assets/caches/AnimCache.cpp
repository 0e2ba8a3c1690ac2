/*
 * Names a loaded group's controller "_t_" plus its key and stores it under that key; without a
 * controller nothing is stored.
 */
#include "assets/caches/AnimCache.h"

#include "platform/engine/assets/AnimatorController.h"

namespace club {

void AnimCache::OnGroupLoaded(LoaderGroup* group) {
  std::string key;
  BaseLoader* main = LoadedMain(group, key);
  if (main == nullptr) return;
  if (auto* controller = main->GetAsset<engine::RuntimeAnimatorController>()) {
    controller->SetName("_t_" + key);
    Add(key, controller);
  }
}

}  // namespace club
