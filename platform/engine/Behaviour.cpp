/*
 * Keeps a component's enabled flag and turns each real change into a layout mark and a call of the
 * derived type's hook.
 */
#include "platform/engine/Behaviour.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayoutMarks.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  // Setting the same value again triggers neither the mark nor OnEnabledChanged.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  LayoutMarks::Mark(GetTransform());
  OnEnabledChanged();
}

bool Behaviour::IsActiveAndEnabled() const {
  GameObject* object = GetGameObject();
  return enabled_ && object != nullptr && object->ActiveInHierarchy();
}

void Behaviour::DumpFields(nlohmann::json& fields) const {
  Component::DumpFields(fields);
  fields["enabled"] = enabled_;
}

}  // namespace engine
