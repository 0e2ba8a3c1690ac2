/*
 * Keeps the copies of one template in circulation, reusing the copy parked last before cloning
 * another. Take pops or clones an item, tells it its key, places it and activates it; Return runs
 * the item's despawn hook and parks it under an active "CachePool" object. The cache holds
 * references only to parked items, so one that is out is known to its user alone until it is
 * returned.
 */
#include "assets/pools/TemplateCache.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"

namespace club {

TemplateCache::TemplateCache(std::string key, engine::GameObject* templateObject, engine::Ref<engine::Transform> pool)
    : key_(std::move(key)), template_(templateObject), pool_(std::move(pool)) {
  if (key_.empty()) throw std::invalid_argument("TemplateCache: the key is empty");
  if (!engine::IsAlive(templateObject)) {
    throw std::invalid_argument("TemplateCache: the template of \"" + key_ + "\" is missing");
  }
}

PooledItem* TemplateCache::Take(engine::Transform* parent, const engine::Vector3& localPosition,
                                 const engine::Quaternion& rotation) {
  PooledItem* item = nullptr;
  // Dead entries are dropped on the way, so the loop ends with a live item or an empty stack.
  while (item == nullptr && !parked_.empty()) {
    item = parked_.back().Get();  // null when the parked copy was destroyed meanwhile
    parked_.pop_back();
  }
  if (item == nullptr) {
    engine::GameObject* original = template_.Get();
    if (original == nullptr) throw std::logic_error("TemplateCache: the template of \"" + key_ + "\" is gone");
    engine::GameObject* copy = engine::Instantiate(original);
    item = copy->GetOrAddComponent<PooledItem>();
  }
  // The hook runs while a reused item is still inactive and under its old parent, so an override
  // must not rely on the new placement.
  item->OnSpawn(key_);
  engine::Transform* transform = item->GetTransform();
  transform->SetParent(parent, false);
  transform->SetLocalPosition(localPosition);
  transform->SetRotation(rotation);
  item->GetGameObject()->SetActive(true);
  return item;
}

engine::GameObject* TemplateCache::SpawnObject(engine::Transform* parent) {
  return Take(parent, engine::Vector3::Zero(), engine::Quaternion::Identity())->GetGameObject();
}

engine::GameObject* TemplateCache::Preload(engine::Transform* parent, const engine::Vector3& localPosition,
                                           const engine::Quaternion& rotation) {
  PooledItem* item = Take(parent, localPosition, rotation);
  // OnDespawn is not called here, so isUsing stays true while the item is parked. The item goes on
  // top of the stack, and the next Take gets it.
  item->GetGameObject()->SetActive(false);
  parked_.emplace_back(item);
  return item->GetGameObject();
}

bool TemplateCache::IsParked(const PooledItem* item) const {
  return std::any_of(parked_.begin(), parked_.end(), [item](const engine::Ref<PooledItem>& p) { return p.Get() == item; });
}

void TemplateCache::Return(PooledItem* item) {
  if (!engine::IsAlive(item)) return;
  if (IsParked(item)) {
    // Parking it twice would hand one row to two lists.
    engine::Console::LogWarning("TemplateCache \"" + key_ + "\": the item \"" + item->GetGameObject()->GetName() +
                                "\" is parked already");
    return;
  }
  // The hook comes before parking and runs even when Park finds no place for the item, which is
  // then marked unused but stays out of the stack.
  item->OnDespawn();
  Park(item);
}

void TemplateCache::Park(PooledItem* item) {
  engine::Transform* pool = pool_.Get();
  // An inactive pool object counts as missing. The object found by name is not stored in pool_, so
  // the lookup is repeated at each return until the stored one is active again.
  if (pool == nullptr || !pool->GetGameObject()->ActiveInHierarchy()) {
    // As the lookup by name: only an active "CachePool" takes the item.
    engine::GameObject* found = engine::GameObject::Find("CachePool");
    if (found == nullptr) return;
    pool = found->GetTransform();
  }
  item->GetTransform()->SetParent(pool, false);
  item->GetGameObject()->SetActive(false);
  parked_.emplace_back(item);
}

void TemplateCache::Clear() {
  // The list is emptied before any hook runs, so an OnDespawn that calls back into this cache does
  // not disturb the loop. The template is kept, and a later Take can clone it again.
  std::vector<engine::Ref<PooledItem>> parked;
  parked.swap(parked_);
  for (auto it = parked.rbegin(); it != parked.rend(); ++it) {
    if (PooledItem* item = it->Get()) {
      item->OnDespawn();
      engine::Destroy(item->GetGameObject());
    }
  }
}

}  // namespace club
