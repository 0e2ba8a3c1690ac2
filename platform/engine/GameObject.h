#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
namespace detail {
class Instantiation;
}

// A scene object: a name, an active flag, one transform and further components, and children.
// It owns its components and children; its scene owns it while it is a root.
// Accessors return raw pointers for use at the moment; hold an engine::Ref to keep one.
class GameObject : public Object {
  struct Key {};

 public:
  // A new active object at the root of the active scene, or under `parent`.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

  // A template: a tree that belongs to no scene and never runs a life cycle (its behaviours are not
  // awoken, take part in no pass and start no task); Instantiate makes live copies of it. The caller
  // owns the root (the asset layer: the bundle it was loaded from); children are added with
  // Create(name, parent) as usual. Needs no running player.
  static std::shared_ptr<GameObject> CreateTemplate(std::string name);

  GameObject(Key, std::string name);
  ~GameObject() override;

  // True for every object of a template tree.
  bool IsTemplate() const noexcept;

  Transform* GetTransform() const noexcept { return transform_; }
  GameObject* GetParent() const noexcept;
  std::size_t GetChildCount() const noexcept { return children_.size(); }
  GameObject* GetChild(std::size_t index) const noexcept;
  // The scene of the hierarchy's root (null once destroyed or detached).
  Scene* GetScene() const noexcept;

  bool ActiveSelf() const noexcept { return activeSelf_; }
  bool ActiveInHierarchy() const noexcept;
  void SetActive(bool active);

  // Layer number 0..31 (names in engine::LayerMask); out-of-range numbers are refused (logged).
  int GetLayer() const noexcept { return layer_; }
  void SetLayer(int layer);
  // This object and every descendant, inactive ones included.
  void SetLayerRecursively(int layer);
  const std::string& GetTag() const noexcept { return tag_; }
  // An empty tag reads as "Untagged".
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

  // The first object active in the hierarchy with that name, over the loaded scenes and the
  // survivors' scene, depth first. A name with "/" is a path from a root ("/Root/Child" or
  // "Root/Child"); null when nothing matches.
  static GameObject* Find(std::string_view name);
  // The first active object with the tag, or null.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Adds a component; Awake and OnEnable run inside the call on an active object. A transform type
  // replaces the plain transform. Null (logged) on a destroyed object.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<MonoBehaviour, T>) raw->ownSteps_ = T::template StepsOf<T>();
    if (!Attach(std::move(component), std::is_base_of_v<Transform, T>)) return nullptr;
    return raw;
  }
  // The first component that is a T (derived types count), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->IsDestroyed()) {
        return match;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    AppendComponents(found);
    return found;
  }
  template <class T, class... Args>
  T* GetOrAddComponent(Args&&... args) {
    if (T* existing = GetComponent<T>()) return existing;
    return AddComponent<T>(std::forward<Args>(args)...);
  }
  // This object first, then its subtree depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf_) continue;
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* at = this; at != nullptr; at = at->GetParent()) {
      if (!includeInactive && !at->ActiveInHierarchy()) continue;
      if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const GameObject* at = this; at != nullptr; at = at->GetParent()) {
      if (!includeInactive && !at->ActiveInHierarchy()) continue;
      at->AppendComponents(found);
    }
    return found;
  }
  // Destroys the first T at once (as DestroyImmediate); false when there is none.
  template <class T>
  bool RemoveComponent() {
    T* component = GetComponent<T>();
    if (component == nullptr || std::is_base_of_v<Transform, T>) return false;
    DestroyImmediate(component);
    return true;
  }

  // Every live component, the transform first.
  std::vector<Component*> GetAllComponents() const;

  // By registered type name: a simple name ("Transform") or a full name ("engine.Transform"); the
  // first component that is of that type or derived from it. Null for unknown names.
  Component* GetComponent(std::string_view typeName) const;
  std::vector<Component*> GetComponents(std::string_view typeName) const;

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend class Component;
  friend class Scene;
  friend class detail::World;
  friend class detail::Instantiation;
  friend void DontDestroyOnLoad(Object* object);

  bool Attach(std::shared_ptr<Component> component, bool isTransform);
  template <class T>
  void AppendComponents(std::vector<T*>& found) const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->IsDestroyed()) {
        found.push_back(match);
      }
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    AppendComponents(found);
    for (const auto& child : children_) child->CollectInChildren(found, includeInactive);
  }
  void RemoveComponentEntry(const Component* component);

  std::vector<std::shared_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::weak_ptr<GameObject> parent_;
  Scene* scene_ = nullptr;  // set on roots only
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool template_ = false;  // set on template roots only
};

namespace detail {
// The roots of every loaded scene and of the survivors' scene, in scene order.
std::vector<GameObject*> LoadedRootObjects();
}  // namespace detail

// The first component of type T over every loaded scene (the survivors' scene last), depth first;
// on objects active in the hierarchy unless asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* root : detail::LoadedRootObjects()) {
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (GameObject* root : detail::LoadedRootObjects()) {
    for (T* component : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(component);
  }
  return found;
}

template <class T>
T* Component::GetComponent() const {
  GameObject* object = GetGameObject();
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  GameObject* object = GetGameObject();
  return object != nullptr ? object->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  GameObject* object = GetGameObject();
  return object != nullptr ? object->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  GameObject* object = GetGameObject();
  return object != nullptr ? object->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace engine
