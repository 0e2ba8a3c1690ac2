#pragma once

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace club {

// Scene objects that carry one component type T, parked under a root that survives scene changes.
// A released object is stripped of its components (the transform and children stay), deactivated
// and parked as pending; the owner's per-frame FlushReleased makes it available, so it is reused in
// the next frame at the earliest. Get re-arms a parked object with a fresh T, or clones the
// template. Main thread only.
template <class T>
class ComponentPool {
 public:
  ComponentPool() = default;
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // A fresh T on an inactive object (the caller parents, places, names and activates it), or null
  // when the template's clone carries no T.
  T* Get() {
    while (!free_.empty()) {
      engine::Ref<engine::GameObject> parked = free_.back();
      free_.pop_back();
      if (parked) return parked->template AddComponent<T>();
    }
    engine::GameObject* clone = engine::Instantiate(Template());
    if (clone == nullptr) return nullptr;
    clone->SetName(Name());
    return clone->template GetComponent<T>();
  }

  void Release(T* component) {
    if (component == nullptr || !engine::IsAlive(component)) return;
    engine::Transform* root = Root();
    engine::GameObject* object = component->GetGameObject();
    scratch_ = object->GetAllComponents();
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
      if (*it != object->GetTransform()) engine::DestroyImmediate(*it);
    }
    scratch_.clear();
    object->SetActive(false);
    object->SetName(Name());
    engine::Transform* transform = object->GetTransform();
    transform->SetParent(root, false);
    transform->SetLocalEulerAngles(engine::Vector3{0, 0, 0});
    transform->SetLocalPosition(engine::Vector3{0, 0, 0});
    transform->SetLocalScale(engine::Vector3{1, 1, 1});
    if (!Holds(free_, object) && !Holds(pending_, object)) pending_.emplace_back(object);
  }

  void FlushReleased() {
    for (auto& object : pending_) {
      if (object) free_.push_back(object);
    }
    pending_.clear();
  }

  // Destroys the root with the template and every parked object; pending entries stay and are
  // skipped by the next flush when their objects are gone.
  void Clear() {
    if (engine::GameObject* root = root_ ? root_->GetGameObject() : nullptr) engine::DestroyImmediate(root);
    root_.Reset();
    template_.Reset();
    free_.clear();
  }

  engine::Transform* Root() {
    if (!root_) {
      engine::GameObject* root = engine::GameObject::Create(Name() + "_Pool");
      engine::DontDestroyOnLoad(root);
      root_ = root->GetTransform();
    }
    return root_.Get();
  }

  std::size_t FreeCount() const { return free_.size(); }
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  const std::string& Name() {
    if (name_.empty()) name_ = engine::DemangledTypeName(typeid(T));
    return name_;
  }

  engine::GameObject* Template() {
    if (!template_) {
      engine::GameObject* object = engine::GameObject::Create(Name() + "_t");
      object->template AddComponent<T>();
      engine::Transform* transform = object->GetTransform();
      transform->SetLocalPosition(engine::Vector3{0, 0, 0});
      transform->SetLocalEulerAngles(engine::Vector3{0, 0, 0});
      transform->SetLocalScale(engine::Vector3{1, 1, 1});
      transform->SetParent(Root(), false);
      object->SetActive(false);
      template_ = object;
    }
    return template_.Get();
  }

  static bool Holds(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
    for (const auto& entry : list) {
      if (entry.Get() == object) return true;
    }
    return false;
  }

  std::string name_;
  engine::Ref<engine::Transform> root_;
  engine::Ref<engine::GameObject> template_;
  std::vector<engine::Ref<engine::GameObject>> free_;
  std::vector<engine::Ref<engine::GameObject>> pending_;
  std::vector<engine::Component*> scratch_;
};

}  // namespace club
