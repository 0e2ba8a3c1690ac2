/*
 * Takes instances from a pool, starts their loads and keeps them in two lists by type, real and
 * failed. GetObjectInstance lists an instance once Init has returned, MarkFailed moves it when the
 * load fails later, and the instance's own Clear takes it off through Unregister. Both ways out
 * begin with Clear: AddCache then releases to the pool, ClearInstance destroys the object.
 */
#include "assets/objects/ObjectManager.h"

#include <stdexcept>
#include <utility>

#include "assets/caches/RefLists.h"
#include "core/scene/TouchUtil.h"
#include "platform/engine/GameObject.h"

namespace Tessor::Common {

ObjectInstance* ObjectManager::GetObjectInstance(const std::string& key, ObjectType type, std::int32_t layer) {
  if (key.empty()) return nullptr;
  ObjectInstance* instance = pool_.Get();
  if (instance == nullptr) return nullptr;
  engine::GameObject* object = instance->GetGameObject();
  engine::Transform* transform = object->GetTransform();
  transform->SetParent(ActiveRoot(), false);
  transform->SetLocalPosition(engine::Vector3{0, 0, 0});
  // Must come before Init, since OnObjectLoaded turns away a delivery to an inactive object.
  object->SetActive(true);
  object->SetName(key);
  instance->objectType = type;
  // Set before Init so that a load failing inside it can reach MarkFailed.
  instance->manager_ = this;
  instance->Init(key, layer);
  const engine::Ref<ObjectInstance> ref(instance);
  // Init can fail at once, for instance when the cache is gone, so the list is chosen by the flag
  // after it.
  if (instance->loadFailed()) {
    failed_.Add(type, ref, false, true);
  } else {
    real_.Add(type, ref, false, true);
  }
  return instance;
}

ObjectInstance* ObjectManager::GetObjectInstance(const std::string& key, ObjectType type,
                                                 const engine::Vector3& position) {
  ObjectInstance* instance = GetObjectInstance(key, type, 0);
  if (instance != nullptr) instance->SetPostion(position);
  return instance;
}

ObjectInstance* ObjectManager::LoadObjInstance(const std::string& key, engine::Transform* parent,
                                               const engine::Vector3& localPosition, const std::string& name,
                                               System::Action_bool callback, std::int32_t layer) {
  if (key.empty()) throw std::invalid_argument("ObjectManager.LoadObjInstance: the key is empty");
  ObjectInstance* instance = GetObjectInstance(key, ObjectType::Unknown, layer);
  if (instance == nullptr) {
    throw std::runtime_error("ObjectManager.LoadObjInstance: no instance could be made for '" + key + "'");
  }
  // The parent comes first because the position and scale below are relative to it.
  instance->SetParent(parent);
  instance->SetLocalPostion(localPosition);
  instance->SetScale(engine::Vector3{1, 1, 1});
  // Replaces the key as the object's name; m_ObjectKey keeps the key for matching the delivery and
  // giving the copy back.
  instance->GetGameObject()->SetName(name);
  // FireLoaded needs an attached copy, so a failed load does not run the callback. A copy that is
  // already there runs it before this method returns.
  instance->AddLoadedCallBack(ObjectInstance::ObjectLoadedComplete([callback](ObjectInstance* loaded) {
    if (callback) callback(!loaded->loadFailed());
  }));
  return instance;
}

void ObjectManager::AddCache(ObjectInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  // Clear hands the copy to the cache before the instance object goes to the pool.
  instance->Clear(true);
  if (engine::IsAlive(instance)) pool_.Release(instance);
}

void ObjectManager::AddCache(ObjectInstance* instance, float delay, bool detach) {
  if (engine::IsAlive(instance)) instance->SetAutoRemove(delay, detach);
}

void ObjectManager::ClearInstance(ObjectInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  // False leaves the copy under the instance object, so the Destroy below takes both, and the
  // Clear in OnDestroy finds no copy to give back.
  instance->Clear(false);
  engine::GameObject* object = instance->GetGameObject();
  if (engine::IsAlive(object)) engine::Destroy(object);
}

void ObjectManager::ClearType(ObjectType type) {
  // Loops over the separate list from GetAll, because ClearInstance leads to Unregister, which
  // removes entries from the manager's lists during the loop.
  for (const auto& instance : GetAll(type)) ClearInstance(instance.Get());
}

void ObjectManager::ClearAll() {
  // Walks the numeric values 0 to 4, so a new type must be numbered without a gap and Other must
  // stay last.
  for (std::int32_t type = 0; type <= static_cast<std::int32_t>(ObjectType::Other); ++type) {
    ClearType(static_cast<ObjectType>(type));
  }
}

ObjectManager::Instances* ObjectManager::MapOf(State state) {
  switch (state) {
    case State::State_Real:
      return &real_;
    case State::State_Failed:
      return &failed_;
    default:
      return nullptr;
  }
}

std::int32_t ObjectManager::GetObjectCount(ObjectType type, State state) {
  if (state == State::State_All) {
    return GetObjectCount(type, State::State_Real) + GetObjectCount(type, State::State_Failed);
  }
  Instances* map = MapOf(state);
  if (map == nullptr) return 0;
  club::DropDeadEntries(*map, type);
  return map->Count(type);
}

ObjectManager::InstanceList* ObjectManager::GetObjectList(ObjectType type, State state) {
  Instances* map = MapOf(state);
  if (map == nullptr) return nullptr;
  club::DropDeadEntries(*map, type);
  // This is the manager's own list, which changes as instances come and go; take GetAll to clear
  // instances while looping.
  return map->GetList(type, false);
}

ObjectManager::InstanceList ObjectManager::GetAll(ObjectType type) {
  InstanceList all;
  club::TouchUtil::AddRange(&all, GetObjectList(type, State::State_Real), true);
  club::TouchUtil::AddRange(&all, GetObjectList(type, State::State_Failed), true);
  return all;
}

void ObjectManager::MarkFailed(ObjectInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  const engine::Ref<ObjectInstance> ref(instance);
  failed_.Add(instance->objectType, ref, false, true);
  // Finds nothing when the failure happens inside Init, before the instance was listed.
  real_.Remove(instance->objectType, ref);
}

// Finds the entry by loadFailed() and objectType, so neither may change between listing and this
// call without moving the entry too.
void ObjectManager::Unregister(ObjectInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  const engine::Ref<ObjectInstance> ref(instance);
  (instance->loadFailed() ? failed_ : real_).Remove(instance->objectType, ref);
}

engine::Transform* ObjectManager::ActiveRoot() {
  return club::ActiveRootOf(activeRoot_, "Object_Active");
}

void ObjectManager::Update() { pool_.FlushReleased(); }

void ObjectManager::OnRelease() {
  for (std::int32_t type = 0; type <= static_cast<std::int32_t>(ObjectType::Other); ++type) {
    ClearType(static_cast<ObjectType>(type));
  }
  pool_.Clear();
}

}  // namespace Tessor::Common
