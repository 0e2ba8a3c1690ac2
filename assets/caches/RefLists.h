#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

// Helpers that the caches and the instance managers share.

// Lists of engine references that outlive some of their objects: the dead entries are dropped
// before a list is read, so that nothing counts or hands out a destroyed object.
template <class Map, class Key>
void DropDeadEntries(Map& map, const Key& key) {
  auto* list = map.GetList(key, false);
  if (list == nullptr) return;
  std::erase_if(*list, [](const auto& entry) { return !entry; });
  if (list->empty()) map.RemoveKey(key);
}

// The value policy of a capped map of engine objects: an object refused over the cap is destroyed
// (at the end of the frame).
template <class T>
struct DestroyOverCapPolicy {
  static bool IsNull(const engine::Ref<T>& value) { return !value; }
  static bool DestroyOverCap(const engine::Ref<T>& value) {
    if (T* object = value.Get()) engine::Destroy(object);
    return true;
  }
};

// The holder of a manager's active instances: made on first use far out of sight, at
// (-10000, -10000, -10000), and kept across scene changes.
inline engine::Transform* ActiveRootOf(engine::Ref<engine::Transform>& root, const char* name) {
  if (!root) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform()->SetLocalPosition(engine::Vector3{-10000, -10000, -10000});
    engine::DontDestroyOnLoad(object);
    root = object->GetTransform();
  }
  return root.Get();
}

}  // namespace club
