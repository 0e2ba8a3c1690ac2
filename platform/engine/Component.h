#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

class GameObject;
class Transform;
class MonoBehaviour;
class CloneMap;
namespace detail {
class Instantiation;
}

// Something attached to a game object. Components are created by GameObject::AddComponent, which
// attaches them before any life-cycle step runs; constructors must not use the object yet.
class Component : public Object {
 public:
  Component();
  // A copy of the state only: the copy belongs to no object until the engine attaches it.
  Component(const Component& other);
  ~Component() override;

  // Null once the component is destroyed.
  GameObject* GetGameObject() const noexcept;
  Transform* GetTransform() const noexcept;

  // A component's name is its object's name.
  const std::string& GetName() const noexcept override;
  void SetName(std::string name) override;

  // Shortcuts to the object's lookups; null/empty once the component is destroyed.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // The script component base, or null; saves a dynamic_cast on hot paths.
  virtual MonoBehaviour* AsMonoBehaviour() noexcept { return nullptr; }

  // Instantiate's copy of this component, not yet attached. Every type that can be copied says so
  // with `return CloneOf(*this);` (the copy constructor copies the state); a type that does not is
  // left out of copies (logged). A copy of the wrong type (an override missing in a derived type)
  // is refused.
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }
  // After a whole tree was copied: references to objects inside the copied tree are turned to
  // their copies here (`target_ = map.Remap(target_);`). Runs before the copies' Awake.
  virtual void RemapReferences(const CloneMap& /*map*/) {}
  // The main fields for the scene dump (an object of names and values); overrides call the base.
  virtual void DumpFields(nlohmann::json& fields) const;

 protected:
  template <class T>
  static std::shared_ptr<Component> CloneOf(const T& self) {
    return std::make_shared<T>(self);
  }

  void DestroyNow() override;
  bool CanBeDestroyed() const override;

 private:
  friend class GameObject;
  friend class detail::World;
  friend class detail::Instantiation;
  Ref<GameObject> gameObject_;
};

}  // namespace engine
