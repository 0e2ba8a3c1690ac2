/*
 * Turns a finished loader group into the material template of its key; a failed group or an empty
 * key stores nothing.
 */
#include "assets/caches/MaterialCache.h"

#include "platform/engine/assets/Material.h"

namespace club {

void MaterialCache::OnGroupLoaded(LoaderGroup* group) {
  std::string key;
  BaseLoader* main = LoadedMain(group, key);
  if (main == nullptr) return;
  group->LoadDependencyAssets();
  if (auto* material = main->GetAsset<engine::Material>()) Add(key, material);
}

}  // namespace club
