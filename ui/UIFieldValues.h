#pragma once

#include <cstddef>
#include <vector>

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

// The list under `key`; an empty list when the key is missing.
const nlohmann::json& ListField(const nlohmann::json& fields, const char* key);
// A list of numbers.
std::vector<float> FloatList(const nlohmann::json& fields, const char* key, const std::vector<float>& current);
// A list of 3D points, each [x, y, z].
std::vector<engine::Vector3> Vector3List(const nlohmann::json& fields, const char* key,
                                         const std::vector<engine::Vector3>& current);
nlohmann::json ToJson(const std::vector<engine::Vector3>& points);

// A reference into the tree: the member takes its target once the tree is built (see
// engine::UI::ReadObjectReference for the stored form).
template <class C, class T>
void ReadReference(C& component, engine::Ref<T> C::*member, const nlohmann::json& fields, const char* key,
                   engine::TemplateReader& reader) {
  engine::Ref<C> self(&component);
  engine::UI::ReadObjectReference<T>(fields, key, reader, [self, member](T* target) {
    if (C* owner = self.Get()) owner->*member = target;
  });
}

// A list of references into the tree: the entries take their targets once the tree is built; null
// entries stay null, so the list keeps its stored length.
template <class C, class T>
void ReadReferenceList(C& component, std::vector<engine::Ref<T>> C::*list, const nlohmann::json& fields,
                       const char* key, engine::TemplateReader& reader) {
  const nlohmann::json& entries = ListField(fields, key);
  if (fields.find(key) == fields.end()) return;
  (component.*list).assign(entries.size(), nullptr);
  engine::Ref<C> self(&component);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].is_null()) continue;
    const nlohmann::json wrapped = {{key, entries[i]}};
    engine::UI::ReadObjectReference<T>(wrapped, key, reader, [self, list, i](T* target) {
      C* owner = self.Get();
      if (owner != nullptr && i < (owner->*list).size()) (owner->*list)[i] = target;
    });
  }
}

template <class T>
nlohmann::json WriteReferenceList(const std::vector<engine::Ref<T>>& list, engine::TemplateWriter& writer) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& entry : list) out.push_back(writer.Object(entry.Get()));
  return out;
}

}  // namespace club::ui_fields
