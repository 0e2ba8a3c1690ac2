#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace club {

// Look-ups and set-ups on the scene-object tree. Paths are the engine's child look-up: names
// separated by "/", one step per level of direct children. Missing starts give null, never a crash.
class SceneObjectUtil {
 public:
  // With includeSelf a transform named `name` is returned itself; otherwise the child look-up.
  // Null for a null transform or an empty name.
  static engine::Transform* FindChild(const engine::Transform* transform, std::string_view name, bool includeSelf);
  static engine::GameObject* FindChildObject(const engine::Transform* transform, std::string_view name,
                                             bool includeSelf);

  // The T of the child at the path (an empty path: of the transform itself); null when either is
  // missing.
  template <class T>
  static T* GetComponentInChild(const engine::Transform* transform, std::string_view path) {
    const engine::Transform* at = PathTarget(transform, path);
    return at == nullptr ? nullptr : at->GetComponent<T>();
  }
  // The same with the type by its registered name ("Image" or "engine.UI.Image").
  static engine::Component* GetComponentInChild(const engine::Transform* transform, std::string_view path,
                                                std::string_view typeName);
  // Every T there; empty when the transform or the child is missing.
  template <class T>
  static std::vector<T*> GetComponentsInChild(const engine::Transform* transform, std::string_view path) {
    const engine::Transform* at = PathTarget(transform, path);
    return at == nullptr ? std::vector<T*>{} : at->GetComponents<T>();
  }
  // The child's T, added when absent; null for a null object, an empty path or a missing child.
  template <class T>
  static T* GetOrAddComponentInChild(const engine::GameObject* object, std::string_view path) {
    if (!engine::IsAlive(object) || path.empty()) return nullptr;
    const engine::Transform* child = object->GetTransform()->Find(path);
    return child == nullptr ? nullptr : child->GetGameObject()->GetOrAddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponent(engine::GameObject* object) {
    return engine::IsAlive(object) ? object->GetOrAddComponent<T>() : nullptr;
  }

  // A copy of the template, active, under the parent, with local scale (1, 1, 1); null for a
  // missing template. A missing parent leaves the copy at the root.
  static engine::GameObject* InstantiateUnder(const engine::GameObject* original, engine::GameObject* parent);
  template <class T>
  requires std::is_base_of_v<engine::Component, T>
  static T* InstantiateUnder(const T* original, engine::GameObject* parent) {
    if (!engine::IsAlive(original)) return nullptr;
    T* copy = engine::Instantiate(original);
    if (copy != nullptr) PlaceUnder(*copy->GetGameObject(), parent);
    return copy;
  }

  // The object's layer, then each child's in order, depth first, inactive ones included.
  static void SetLayerRecursively(engine::GameObject* object, int layer);
  // The same over every transform below the object; false only for a null object.
  static bool SetLayerAll(engine::GameObject* object, int layer);
  // Every child first, depth first, then the object itself; objects already in the state are left
  // alone.
  static void SetActiveRecursively(engine::GameObject* object, bool active);
  // Detaches every child at once and destroys them (with their subtrees) at the end of the frame.
  static void DestroyChildren(engine::GameObject* object);

 private:
  static const engine::Transform* PathTarget(const engine::Transform* transform, std::string_view path);
  static void PlaceUnder(engine::GameObject& copy, engine::GameObject* parent);
  static void CollectChildrenToDestroy(engine::GameObject& object, std::vector<engine::GameObject*>& doomed);
};

}  // namespace club
