#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/ui/UIEvent.h"

namespace engine {
class TemplateReader;
class TemplateWriter;
}  // namespace engine

namespace engine::UI {

class Button;
class Selectable;

// The stored fields of the UI toolkit's components in templates and scenes (canvases, graphics,
// controls and their persistent listeners). RegisterUITypes calls it; idempotent.
void RegisterUIComponentFields();

// The toolkit's own fields of a selectable ("enabled", "interactable", "transition", "colors",
// "targetGraphic") and of a button (those and "onClick"), for the registrations of components
// derived from them.
void ReadSelectableFields(Selectable& selectable, const nlohmann::json& fields, TemplateReader& reader);
void WriteSelectableFields(const Selectable& selectable, nlohmann::json& fields, TemplateWriter& writer);
void ReadButtonFields(Button& button, const nlohmann::json& fields, TemplateReader& reader);
void WriteButtonFields(const Button& button, nlohmann::json& fields, TemplateWriter& writer);
// An event's persistent listeners under `key` (a list; see the toolkit's stored form).
void ReadEventCalls(UIEvent<>& event, const nlohmann::json& fields, const char* key, TemplateReader& reader);
nlohmann::json WriteEventCalls(const UIEvent<>& event, TemplateWriter& writer);

}  // namespace engine::UI
