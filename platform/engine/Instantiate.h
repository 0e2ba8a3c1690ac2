#pragma once

#include <type_traits>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

// Originals to their copies, for one Instantiate call (see Component::RemapReferences).
class CloneMap {
 public:
  // The copy of `original`, or null when it was not part of the copied tree.
  Object* Find(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }
  // The copy when the object was copied along, else the object itself.
  template <class T>
  T* Remap(T* original) const {
    if (Object* copy = Find(original)) {
      if (auto* typed = dynamic_cast<T*>(copy)) return typed;
    }
    return original;
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    return Ref<T>(Remap(original.Get()));
  }

  void Add(const Object* original, Object* copy) { copies_[original] = copy; }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

// Deep copies of a game object with its children and components. The copy's root is named after
// the original followed by "(Clone)"; every component comes from its type's Clone hook (types
// without one are left out, logged). Copies of inactive objects stay inactive; the copies' Awake
// and OnEnable run inside the call where the copy is active in the hierarchy, once the whole tree
// is copied. Null (logged) for a null or destroyed original.
//
// Without a parent the copy is a root of the active scene at the original's world placement.
GameObject* Instantiate(const GameObject* original);
// Under `parent`: with `worldPositionStays` the copy keeps the original's world placement, else its
// local values. A null parent puts it at the root.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
// At a world position and rotation, optionally under a parent.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace detail {
Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation);
}

// The same for a component: copies its whole object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original) {
  return dynamic_cast<T*>(detail::InstantiateComponent(original, nullptr, true, nullptr, nullptr));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent,
                                                        bool worldPositionStays = false) {
  return dynamic_cast<T*>(
      detail::InstantiateComponent(original, parent, worldPositionStays, nullptr, nullptr));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  return dynamic_cast<T*>(detail::InstantiateComponent(original, parent, true, &position, &rotation));
}

}  // namespace engine
