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
#include "platform/engine/assets/FieldTable.h"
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
// The reference readers and writers of the asset layer, by their toolkit names too.
using engine::ReadObjectReference;
using engine::ReadReferenceList;
using engine::ReadReferenceListInto;
using engine::ReadReferenceMember;
using engine::WriteReferenceList;

// An event's persistent listeners under `key` (a list; see the toolkit's stored form).
void ReadEventCalls(UIEvent<>& event, const nlohmann::json& fields, const char* key, TemplateReader& reader);
nlohmann::json WriteEventCalls(const UIEvent<>& event, TemplateWriter& writer);
void ReadEventCalls(UIEvent<std::string>& event, const nlohmann::json& fields, const char* key,
                    TemplateReader& reader);
nlohmann::json WriteEventCalls(const UIEvent<std::string>& event, TemplateWriter& writer);

}  // namespace engine::UI
