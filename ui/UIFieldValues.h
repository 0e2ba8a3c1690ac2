#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/tween/AnimationCurve.h"

// Checked reads of the stored fields that the UI components carry beyond the engine's own kinds:
// a missing key keeps the current value, a wrong one throws std::runtime_error naming the field.
namespace club::ui_fields {

// A curve: [{"time", "value", "inTangent", "outTangent", "inWeight", "outWeight", "weighted"}]
// (the tangents, weights and flag may be left out: 0, a third, false).
tween::AnimationCurve Curve(const nlohmann::json& fields, const char* key, const tween::AnimationCurve& current);
nlohmann::json ToJson(const tween::AnimationCurve& curve);

// A reference into the tree: the member takes its target once the tree is built.
template <class C, class T>
void ReadReference(C& component, engine::Ref<T> C::*member, const nlohmann::json& fields, const char* key,
                   engine::TemplateReader& reader) {
  engine::Ref<C> self(&component);
  engine::UI::ReadObjectReference<T>(fields, key, reader, [self, member](T* target) {
    if (C* owner = self.Get()) owner->*member = target;
  });
}

}  // namespace club::ui_fields
