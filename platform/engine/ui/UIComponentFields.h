#pragma once

#include <stdexcept>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {

class Button;
class Selectable;
class Graphic;
class Image;

// The stored fields of the UI toolkit's components in templates and scenes (canvases, graphics,
// controls and their persistent listeners). RegisterUITypes calls it; idempotent.
void RegisterUIComponentFields();

// The toolkit's own fields of a graphic ("enabled", "color", "raycastTarget", "material") and of an
// image (those and its sprite, type and fill settings), for the registrations of derived graphics.
void ReadGraphicFields(Graphic& graphic, const nlohmann::json& fields, TemplateReader& reader);
void WriteGraphicFields(const Graphic& graphic, nlohmann::json& fields, TemplateWriter& writer);
void ReadImageFields(Image& image, const nlohmann::json& fields, TemplateReader& reader);
void WriteImageFields(const Image& image, nlohmann::json& fields, TemplateWriter& writer);
// The toolkit's own fields of a selectable ("enabled", "interactable", "transition", "colors",
// "targetGraphic") and of a button (those and "onClick"), for the registrations of components
// derived from them.
void ReadSelectableFields(Selectable& selectable, const nlohmann::json& fields, TemplateReader& reader);
void WriteSelectableFields(const Selectable& selectable, nlohmann::json& fields, TemplateWriter& writer);
void ReadButtonFields(Button& button, const nlohmann::json& fields, TemplateReader& reader);
void WriteButtonFields(const Button& button, nlohmann::json& fields, TemplateWriter& writer);
// A field holding a reference into the tree, {"object": path, "component": type}: `assign` gets the
// T there once the tree exists (null, with a warning, for an object of another type); a stored null
// clears it at once; anything else fails the template.
template <class T, class Assign>
void ReadObjectReference(const nlohmann::json& fields, const char* key, TemplateReader& reader, Assign assign) {
  auto it = fields.find(key);
  if (it == fields.end()) return;
  if (it->is_null()) {
    assign(nullptr);
    return;
  }
  if (!it->is_object() || !it->contains("object")) throw std::runtime_error(std::string(key) + " is not a reference");
  const std::string name = key;
  reader.Object(*it, [assign, name](Object* target) {
    T* typed = dynamic_cast<T*>(target);
    if (target != nullptr && typed == nullptr)
      Console::LogWarning(std::string("template field ") + name + " refers to an object of another type");
    assign(typed);
  });
}

// A reference field read into a member of the component: the member takes its target once the tree
// exists, while the component lives (as ReadObjectReference).
template <class C, class T>
void ReadReferenceMember(C& component, Ref<T> C::*member, const nlohmann::json& fields, const char* key,
                         TemplateReader& reader) {
  Ref<C> self(&component);
  ReadObjectReference<T>(fields, key, reader, [self, member](T* target) {
    if (C* owner = self.Get()) owner->*member = target;
  });
}

// A list of references read into a vector of the component that `list` (a member pointer, or a call
// from the component to the vector) reaches: present, it sets the list's length at once (null entries
// stay null) and each entry takes its target once the tree exists (as ReadObjectReference); anything
// but a list fails the template.
template <class T, class C, class Access>
void ReadReferenceListInto(C& component, Access list, const nlohmann::json& fields, const char* key,
                           TemplateReader& reader) {
  auto it = fields.find(key);
  if (it == fields.end()) return;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  const nlohmann::json& entries = *it;
  std::vector<Ref<T>>& read = std::invoke(list, component);
  read.assign(entries.size(), nullptr);
  Ref<C> self(&component);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].is_null()) continue;
    const nlohmann::json wrapped = {{key, entries[i]}};
    ReadObjectReference<T>(wrapped, key, reader, [self, list, i](T* target) {
      C* owner = self.Get();
      if (owner == nullptr) return;
      std::vector<Ref<T>>& entriesNow = std::invoke(list, *owner);
      if (i < entriesNow.size()) entriesNow[i] = target;
    });
  }
}

template <class C, class T>
void ReadReferenceList(C& component, std::vector<Ref<T>> C::*list, const nlohmann::json& fields,
                       const char* key, TemplateReader& reader) {
  ReadReferenceListInto<T>(component, list, fields, key, reader);
}

// A list of references in its stored form (null for an entry outside the tree or gone).
template <class T>
nlohmann::json WriteReferenceList(const std::vector<Ref<T>>& list, TemplateWriter& writer) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& entry : list) out.push_back(writer.Object(entry.Get()));
  return out;
}

// An event's persistent listeners under `key` (a list; see the toolkit's stored form).
void ReadEventCalls(UIEvent<>& event, const nlohmann::json& fields, const char* key, TemplateReader& reader);
nlohmann::json WriteEventCalls(const UIEvent<>& event, TemplateWriter& writer);
void ReadEventCalls(UIEvent<std::string>& event, const nlohmann::json& fields, const char* key,
                    TemplateReader& reader);
nlohmann::json WriteEventCalls(const UIEvent<std::string>& event, TemplateWriter& writer);

}  // namespace engine::UI
