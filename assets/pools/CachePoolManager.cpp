/*
 * Keeps one shared manager and a map from key to row cache. Awake claims the shared slot and
 * builds the root for parked rows; spawning creates a key's cache on demand, while releasing only
 * looks one up by the key stored in the row.
 */
#include "assets/pools/CachePoolManager.h"

#include "platform/engine/GameObject.h"

namespace club {

CachePoolManager* CachePoolManager::Instance() {
  if (!instance_) {
    // A list must never meet a missing manager: make one that lives as long as the app.
    engine::GameObject* object = engine::GameObject::Create("CachePoolManager");
    engine::DontDestroyOnLoad(object);
    CachePoolManager* made = object->AddComponent<CachePoolManager>();
    // Awake may already have claimed the slot while the component was being added.
    if (!instance_) instance_ = made;
  }
  return instance_.Get();
}

void CachePoolManager::Awake() {
  // A later manager stops here, so its root_ stays null.
  if (instance_) return;
  instance_ = this;
  engine::GameObject* pool = engine::GameObject::Create("CachePool");
  pool->GetTransform()->SetParent(GetTransform(), false);
  root_ = pool->GetTransform();
}

TemplateCache& CachePoolManager::GetCache(const std::string& key, engine::GameObject* templateObject) {
  if (key.empty()) throw std::invalid_argument("CachePoolManager.GetCache: the key is empty");
  auto it = caches_.find(key);
  if (it == caches_.end()) it = caches_.emplace(key, std::make_unique<TemplateCache>(key, templateObject, root_)).first;
  return *it->second;
}

TemplateCache* CachePoolManager::FindCache(const std::string& key) {
  const auto it = caches_.find(key);
  return it == caches_.end() ? nullptr : it->second.get();
}

engine::GameObject* CachePoolManager::SpawnObject(const std::string& key, engine::GameObject* templateObject) {
  return GetCache(key, templateObject).SpawnObject(root_.Get());
}

bool CachePoolManager::Release(PooledItem* item) {
  // A row that is not out is refused, so it is not parked a second time.
  if (!engine::IsAlive(item) || !item->isUsing) return false;
  TemplateCache* cache = FindCache(item->objKey);
  if (cache == nullptr) return false;
  cache->Return(item);
  return true;
}

engine::Quaternion CachePoolManager::WorldRotationOf(const engine::Transform* parent) {
  // Without a live parent there is no rotation to inherit, so the row is unrotated.
  return engine::IsAlive(parent) ? parent->GetRotation() : engine::Quaternion::Identity();
}

}  // namespace club
