#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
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

// An event's persistent listeners under `key` (a list; see the toolkit's stored form).
void ReadEventCalls(UIEvent<>& event, const nlohmann::json& fields, const char* key, TemplateReader& reader);
nlohmann::json WriteEventCalls(const UIEvent<>& event, TemplateWriter& writer);

}  // namespace engine::UI
