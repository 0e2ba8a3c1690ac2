/*
 * Links a component to its game object and reaches the transform and the name through it. Most
 * access goes through GetGameObject, which hides the object once the component is destroyed;
 * GetName and DestroyNow read gameObject_ directly.
 */
#include "platform/engine/Component.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {
// GetName returns a reference, so its fallback needs storage that outlives the call.
const std::string kEmptyName;
}

Component::Component() = default;
Component::Component(const Component& other) : Object(other) {}
Component::~Component() = default;

GameObject* Component::GetGameObject() const noexcept { return IsDestroyed() ? nullptr : gameObject_.Get(); }

Transform* Component::GetTransform() const noexcept {
  GameObject* object = GetGameObject();
  return object != nullptr ? object->GetTransform() : nullptr;
}

const std::string& Component::GetName() const noexcept {
  // The object may be gone while a holder still has the component.
  GameObject* object = gameObject_.Get();
  return object != nullptr ? object->GetName() : kEmptyName;
}

void Component::SetName(std::string name) {
  if (GameObject* object = GetGameObject()) object->SetName(std::move(name));
}

bool Component::CanBeDestroyed() const { return true; }

void Component::DumpFields(nlohmann::json& /*fields*/) const {}

void Component::DestroyNow() {
  // Taken from gameObject_ because GetGameObject gives null as soon as the component counts as
  // destroyed.
  GameObject* object = gameObject_.Get();
  Object::DestroyNow();
  if (object != nullptr) object->RemoveComponentEntry(this);
}

}  // namespace engine
