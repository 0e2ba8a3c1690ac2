#include "platform/engine/Instantiate.h"

#include <typeinfo>

#include "platform/engine/Console.h"
#include "platform/engine/Guard.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace engine {
namespace detail {

// Builds the copies; a friend of the object classes.
class Instantiation {
 public:
  // Returns the copy's root and, through `wanted`, the copy of that object of the original tree.
  static GameObject* Run(const GameObject* original, Transform* parent, bool worldPositionStays,
                         const Vector3* position, const Quaternion* rotation, const Object* wanted = nullptr,
                         Ref<Object>* wantedCopy = nullptr) {
    World* world = World::Current();
    if (world == nullptr) throw std::logic_error("Instantiate: no engine::Player is running");
    if (!IsAlive(original) || original->destroying_) {
      Console::LogError("Instantiate: the object to copy is null or destroyed");
      return nullptr;
    }
    if (parent != nullptr &&
        (!IsAlive(parent) || parent->GetGameObject() == nullptr || parent->GetGameObject()->destroying_)) {
      Console::LogError("Instantiate: the parent for the copy of '" + original->GetName() + "' is destroyed");
      return nullptr;
    }
    // Read the original's placement before anything changes (a callback might move it).
    const Transform* from = original->GetTransform();
    const Vector3 worldPosition = position != nullptr ? *position : from->GetPosition();
    const Quaternion worldRotation = rotation != nullptr ? *rotation : from->GetRotation();

    CloneMap map;
    std::vector<std::shared_ptr<Component>> copies;
    std::shared_ptr<GameObject> copy = CopyTree(*original, map, copies);
    copy->SetName(original->GetName() + "(Clone)");
    for (const auto& component : copies) {
      Guarded(component.get(), [&] { component->RemapReferences(map); });
    }

    if (parent != nullptr) {
      GameObject* parentObject = parent->GetGameObject();
      copy->parent_ = std::static_pointer_cast<GameObject>(parentObject->shared_from_this());
      parentObject->children_.push_back(copy);
      LayoutMarks::Mark(parent);
    } else {
      world->scenes.GetActiveScene()->AddRoot(copy);
    }
    Transform* transform = copy->GetTransform();
    if (parent == nullptr || position != nullptr || worldPositionStays) {
      transform->SetRotation(worldRotation);
      transform->SetPosition(worldPosition);
    }
    if (parent != nullptr && worldPositionStays && position == nullptr) {
      transform->SetLocalScale(SafeScale(from->GetLossyScale(), parent->GetLossyScale()));
    }
    GameObject* result = copy.get();
    // Taken before the copies' Awake, which may change their own object.
    if (wantedCopy != nullptr) *wantedCopy = Ref<Object>(map.Find(wanted));
    if (result->ActiveInHierarchy()) world->ActivityChanged(*result, true);
    return result;
  }

 private:
  static Vector3 SafeScale(const Vector3& world, const Vector3& parent) {
    auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {divide(world.x, parent.x), divide(world.y, parent.y), divide(world.z, parent.z)};
  }

  static std::shared_ptr<Component> CopyComponent(const Component& original, const GameObject& owner) {
    std::shared_ptr<Component> copy = original.Clone();
    if (copy && typeid(*copy) != typeid(original)) {
      Console::LogError("Instantiate: " + original.GetTypeName() + " on '" + owner.GetName() +
                            "' copies itself as " + copy->GetTypeName() + "; it is left out of the copy",
                        &owner);
      return nullptr;
    }
    if (!copy) {
      Console::LogWarning("Instantiate: " + original.GetTypeName() + " on '" + owner.GetName() +
                              "' cannot be copied; it is left out of the copy",
                          &owner);
    }
    return copy;
  }

  static std::shared_ptr<GameObject> CopyTree(const GameObject& original, CloneMap& map,
                                              std::vector<std::shared_ptr<Component>>& copies) {
    auto copy = std::make_shared<GameObject>(GameObject::Key{}, original.GetName());
    copy->activeSelf_ = original.activeSelf_;
    copy->layer_ = original.layer_;
    copy->tag_ = original.tag_;
    map.Add(&original, copy.get());
    for (const auto& component : original.components_) {
      if (component->IsDestroyed()) continue;
      const bool isTransform = component.get() == original.transform_;
      std::shared_ptr<Component> clone = CopyComponent(*component, original);
      if (!clone && !isTransform) continue;
      if (!clone) clone = std::make_shared<Transform>(*original.transform_);  // every object needs one
      clone->gameObject_ = Ref<GameObject>(copy);
      if (isTransform) {
        copy->transform_ = static_cast<Transform*>(clone.get());
        copy->components_.insert(copy->components_.begin(), clone);
      } else {
        copy->components_.push_back(clone);
      }
      map.Add(component.get(), clone.get());
      copies.push_back(std::move(clone));
    }
    for (const auto& child : original.children_) {
      if (child->destroying_ || child->IsDestroyed()) continue;
      std::shared_ptr<GameObject> childCopy = CopyTree(*child, map, copies);
      childCopy->parent_ = copy;
      copy->children_.push_back(std::move(childCopy));
    }
    return copy;
  }
};

Component* InstantiateComponent(const Component* original, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
  if (!IsAlive(original) || original->GetGameObject() == nullptr) {
    Console::LogError("Instantiate: the component to copy is null or destroyed");
    return nullptr;
  }
  Ref<Object> copy;
  Instantiation::Run(original->GetGameObject(), parent, worldPositionStays, position, rotation, original,
                     &copy);
  return dynamic_cast<Component*>(copy.Get());
}

}  // namespace detail

GameObject* Instantiate(const GameObject* original) {
  return detail::Instantiation::Run(original, nullptr, true, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  return detail::Instantiation::Run(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return detail::Instantiation::Run(original, parent, true, &position, &rotation);
}

}  // namespace engine
