#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector.h"

namespace club {

// A pool of scene objects that carry a T. The objects live under one root ("{type}_Pool") that
// survives scene changes. Each take gets a fresh T component; an object given back loses its
// components and becomes free again at the owner's next FlushReleased (once per frame), so a
// component is never reused within the frame it was given back in. No size limit. Main thread.
template <typename T>
class ComponentPool {
 public:
  explicit ComponentPool(std::string typeName) : typeName_(std::move(typeName)) {}

  // The most recently parked free object with a new T, or a new object; inactive until the caller
  // activates it.
  T* Get() {
    engine::GameObject* object = nullptr;
    while (!free_.empty() && object == nullptr) {
      object = free_.back().Get();
      free_.pop_back();
    }
    if (object == nullptr) {
      object = engine::GameObject::Create(typeName_, Root());
      object->SetActive(false);
    }
    return object->AddComponent<T>();
  }

  // Strips the object to its transform, parks it inactive under the root, and marks it given back.
  void Release(T* component) {
    if (!engine::IsAlive(component)) return;
    engine::GameObject* object = component->GetGameObject();
    for (engine::Component* part : object->GetAllComponents()) {
      if (dynamic_cast<engine::Transform*>(part) == nullptr) engine::DestroyImmediate(part);
    }
    object->SetActive(false);
    object->SetName(typeName_);
    engine::Transform* transform = object->GetTransform();
    transform->SetParent(Root()->GetTransform(), false);
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalScale(engine::Vector3::One());
    released_.emplace_back(object);
  }

  // Makes the objects given back since the last call available to Get.
  void FlushReleased() {
    for (auto& object : released_) {
      if (object) free_.push_back(std::move(object));
    }
    released_.clear();
  }

  std::size_t FreeCount() const { return free_.size(); }

 private:
  engine::GameObject* Root() {
    if (!root_) {
      engine::GameObject* root = engine::GameObject::Create(typeName_ + "_Pool");
      engine::DontDestroyOnLoad(root);
      root_ = root;
    }
    return root_.Get();
  }

  std::string typeName_;
  engine::Ref<engine::GameObject> root_;
  std::vector<engine::Ref<engine::GameObject>> free_;
  std::vector<engine::Ref<engine::GameObject>> released_;
};

}  // namespace club
