#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/ui/UIComponentFields.h"

// Template fields that refer into the tree, for the registrations of the UI components: the
// members take their targets once the tree is built.
namespace club::ui_fields {

using engine::TemplateReader;
using engine::TemplateWriter;
using nlohmann::json;

// The list under the key (an empty one when missing); anything but a list fails the template.
inline const json& ListField(const json& fields, const char* key) {
  static const json none = json::array();
  auto it = fields.find(key);
  if (it == fields.end()) return none;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  return *it;
}

// A reference into the tree: the member takes its target once the tree is built.
template <class C, class T>
void ReadReference(C& component, engine::Ref<T> C::*member, const json& fields, const char* key,
                   TemplateReader& reader) {
  engine::Ref<C> self(&component);
  engine::UI::ReadObjectReference<T>(fields, key, reader, [self, member](T* target) {
    if (C* owner = self.Get()) owner->*member = target;
  });
}

// A list of references into the tree: the entries take their targets once the tree is built.
template <class C, class T>
void ReadReferenceList(C& component, std::vector<engine::Ref<T>> C::*list, const json& fields,
                       const char* key, TemplateReader& reader) {
  const json& entries = ListField(fields, key);
  if (fields.find(key) == fields.end()) return;
  (component.*list).assign(entries.size(), nullptr);
  engine::Ref<C> self(&component);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].is_null()) continue;
    const json wrapped = {{key, entries[i]}};
    engine::UI::ReadObjectReference<T>(wrapped, key, reader, [self, list, i](T* target) {
      C* owner = self.Get();
      if (owner != nullptr && i < (owner->*list).size()) (owner->*list)[i] = target;
    });
  }
}

template <class T>
json WriteReferenceList(const std::vector<engine::Ref<T>>& list, TemplateWriter& writer) {
  json out = json::array();
  for (const auto& entry : list) out.push_back(writer.Object(entry.Get()));
  return out;
}

}  // namespace club::ui_fields
