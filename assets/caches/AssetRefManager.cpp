/*
 * Maps each object's instance id to one shared reference, so that everyone who asks for the same
 * object changes the same count.
 */
#include "assets/caches/AssetRefManager.h"

#include "platform/engine/Console.h"

namespace club {

std::shared_ptr<AssetRefManager> AssetRefManager::Create(std::string name) {
  // The constructor is private, which rules out make_shared; the object must be owned by a
  // shared_ptr because GetOrCreateRef calls shared_from_this.
  return std::shared_ptr<AssetRefManager>(new AssetRefManager(std::move(name)));
}

AssetRefPtr AssetRefManager::GetOrCreateRef(engine::Object* object) {
  if (object == nullptr) return nullptr;
  // The lookup inserts an empty slot for an unknown id, and the next line fills it.
  AssetRefPtr& slot = refs_[object->GetInstanceID()];
  if (!slot) slot = std::make_shared<AssetRef>(object, shared_from_this());
  return slot;
}

AssetRefPtr AssetRefManager::Find(int instanceId) const {
  const auto found = refs_.find(instanceId);
  return found == refs_.end() ? nullptr : found->second;
}

void AssetRefManager::DestroyRef(engine::Object* object) {
  if (object == nullptr) {
    engine::Console::LogWarning("AssetRefManager.DestroyRef asset is null");
    return;
  }
  const auto found = refs_.find(object->GetInstanceID());
  if (found == refs_.end()) return;
  // This copy keeps the reference alive once the map entry is erased, so Destroy can still detach
  // it for outside holders.
  const AssetRefPtr ref = found->second;
  refs_.erase(found);
  if (ref) ref->Destroy();
}

bool AssetRefManager::HasRef(engine::Object* object) const {
  if (object == nullptr) {
    engine::Console::LogWarning("AssetRefManager.HasRef asset is null");
    return false;
  }
  const AssetRefPtr ref = Find(object->GetInstanceID());
  return ref && ref->IsManaged() && ref->RefCount() > 0;
}

}  // namespace club
