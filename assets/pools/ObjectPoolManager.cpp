/*
 * Hands out copies of named templates by index, so callers hold a name and an index instead of an
 * object pointer. Spawning takes an object from the name's TemplatePool and records it in that
 * name's slot list; despawning parks the object and marks its slot vacated. Slots are not erased
 * one by one, so the other indices of a list stay valid. One counter of vacated slots covers the
 * lists of all names, and whatever fills, frees or drops a slot has to keep it in step.
 */
#include "assets/pools/ObjectPoolManager.h"

#include <stdexcept>

#include "core/log/LogHook.h"
#include "platform/engine/GameObject.h"

namespace club {

void ObjectPoolManager::CreatePool(const std::string& name, std::int32_t preloadCount, std::int32_t unused,
                                   const engine::GameObject* prefab) {
  pools_[name] = std::make_unique<TemplatePool>(name, prefab, preloadCount, unused, PoolRoot());
  // The old list's vacated slots go with it.
  if (auto old = spawned_.find(name); old != spawned_.end()) {
    // The counter spans all lists, so only this list's share comes off: with 5 vacated in total
    // and 2 of them here, 3 remain.
    for (const Slot& slot : old->second) vacatedSlots_ -= slot.vacated ? 1 : 0;
  }
  spawned_[name] = SpawnedList();
}

std::int32_t ObjectPoolManager::Spawn(const std::string& name) {
  engine::GameObject* object = TakeFromPool(name);
  auto list = spawned_.find(name);
  if (object == nullptr || list == spawned_.end()) return -1;
  return TrackSpawned(object, list->second);
}

const ObjectPoolManager::SpawnedList* ObjectPoolManager::FindList(const std::string& name) const {
  auto it = spawned_.find(name);
  return it == spawned_.end() ? nullptr : &it->second;
}

void ObjectPoolManager::CheckIndex(const SpawnedList& list, std::int32_t index, const char* operation) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    throw std::out_of_range(std::string("ObjectPoolManager.") + operation + ": index " + std::to_string(index) +
                            " is outside the " + std::to_string(list.size()) + " spawned objects");
  }
}

engine::GameObject* ObjectPoolManager::GetSpawned(const std::string& name, std::int32_t index) const {
  const SpawnedList* list = FindList(name);
  if (index == -1 || list == nullptr) return nullptr;
  CheckIndex(*list, index, "GetSpawned");
  const Slot& slot = (*list)[static_cast<std::size_t>(index)];
  // A slot that is not vacated can still give null, when its object was destroyed without a
  // Despawn.
  return slot.vacated ? nullptr : slot.object.Get();
}

void ObjectPoolManager::Despawn(const std::string& name, std::int32_t index) {
  auto list = spawned_.find(name);
  if (index == -1 || list == spawned_.end()) return;
  CheckIndex(list->second, index, "Despawn");
  const Slot& slot = list->second[static_cast<std::size_t>(index)];
  // Tested before the object goes back: FreeSlot makes the same test, but by then the object would
  // already have been handed to the pool.
  if (slot.vacated) {
    throw std::logic_error("ObjectPoolManager.Despawn: " + name + " index " + std::to_string(index) +
                           " is despawned already");
  }
  ReturnToPool(name, slot.object.Get());
  FreeSlot(list->second, index);
}

TemplatePool* ObjectPoolManager::GetPool(const std::string& name) {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : it->second.get();
}

engine::GameObject* ObjectPoolManager::TakeFromPool(const std::string& name) {
  TemplatePool* pool = GetPool(name);
  if (pool == nullptr) {
    LogHook::Warning("Invalid pool name specified: " + name);
    return nullptr;
  }
  engine::GameObject* object = pool->Take();
  if (object == nullptr) LogHook::Warning("No object available in pool. Consider setting fixedSize to false.: " + name);
  return object;
}

void ObjectPoolManager::ReturnToPool(const std::string& name, engine::GameObject* object) {
  TemplatePool* pool = GetPool(name);
  if (pool == nullptr) {
    LogHook::Warning("No pool available with name: " + name);
    return;
  }
  pool->Return(name, object);
}

std::int32_t ObjectPoolManager::TrackSpawned(engine::GameObject* object, SpawnedList& list) {
  // An object put back through ReturnToPool alone keeps its slot, so when the pool hands it out
  // again it is found here and gets its old index instead of a second one.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].vacated && list[i].object.Get() == object) return static_cast<std::int32_t>(i);
  }
  // A positive counter only tells that some list has a vacated slot, so the search may find none
  // in this one and fall through to the append. In a list of A, vacated, C the next new object
  // gets index 1, and the one after it index 3.
  if (vacatedSlots_ > 0) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].vacated) continue;
      list[i] = {engine::Ref<engine::GameObject>(object), false};
      --vacatedSlots_;
      return static_cast<std::int32_t>(i);
    }
  }
  list.push_back({engine::Ref<engine::GameObject>(object), false});
  return static_cast<std::int32_t>(list.size() - 1);
}

void ObjectPoolManager::FreeSlot(SpawnedList& list, std::int32_t index) {
  CheckIndex(list, index, "FreeSlot");
  Slot& slot = list[static_cast<std::size_t>(index)];
  if (slot.vacated) throw std::logic_error("ObjectPoolManager.FreeSlot: slot " + std::to_string(index) + " is vacated");
  slot = {engine::Ref<engine::GameObject>(), true};
  ++vacatedSlots_;
}

engine::Transform* ObjectPoolManager::PoolRoot() {
  // The reference reads null before the first use and after the root was destroyed; in both cases
  // a new root is made.
  if (engine::Transform* root = poolRoot_.Get()) return root;
  engine::GameObject* object = engine::GameObject::Create("ObjectPool", GetGameObject());
  object->GetTransform()->SetLocalScale(engine::Vector3::One());
  object->GetTransform()->SetLocalPosition(engine::Vector3{});
  poolRoot_ = object->GetTransform();
  return poolRoot_.Get();
}

}  // namespace club
