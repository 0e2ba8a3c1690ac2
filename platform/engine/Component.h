#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

class GameObject;
class Transform;
class MonoBehaviour;

// Something attached to a game object. Components are created by GameObject::AddComponent, which
// attaches them before any life-cycle step runs; constructors must not use the object yet.
class Component : public Object {
 public:
  Component();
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

 protected:
  void DestroyNow() override;
  bool CanBeDestroyed() const override;

 private:
  friend class GameObject;
  friend class detail::World;
  Ref<GameObject> gameObject_;
};

}  // namespace engine
