/*
 * Takes scene object copies back into the parked list, which the base's Get tries before the
 * template.
 */
#include "assets/caches/MeshCache.h"

#include "platform/engine/LayerMask.h"

namespace club {

bool MeshCache::Unregister(const std::string& key, engine::GameObject* copy) {
  if (!engine::IsAlive(copy)) return false;
  if (key.empty()) {
    engine::Console::LogError(copy->GetName() + "The element object is empty!!");
    return false;
  }
  copy->SetName(key);
  copy->SetActive(false);
  copy->GetTransform()->SetParent(Root(), true);
  copy->SetLayer(engine::LayerMask::NameToLayer("Default"));
  // Get returns a parked object as it is, so the copy goes out again still inactive and under the
  // cache's root.
  Parked().Add(key, engine::Ref<engine::Object>(copy), true, true);
  return true;
}

}  // namespace club
