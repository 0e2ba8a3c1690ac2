#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace club {

// Get-or-add of a component from a transform.
class SceneNodeExtensions {
 public:
  // The object's first T, added when there is none; null for a missing transform.
  template <class T>
  static T* GetOrAddComponent(engine::Transform* transform) {
    return engine::IsAlive(transform) ? transform->GetGameObject()->GetOrAddComponent<T>() : nullptr;
  }
};

// Get-or-add of a component from a scene object.
class SceneObjectExtensions {
 public:
  template <class T>
  static T* GetOrAddComponent(engine::GameObject* object) {
    return engine::IsAlive(object) ? object->GetOrAddComponent<T>() : nullptr;
  }
};

}  // namespace club
