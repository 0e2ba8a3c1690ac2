/*
 * Decides whether a mask is in effect and marks the graphic on the same object for rebuilding when
 * the mask's state changes.
 */
#include "platform/engine/ui/Mask.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::UI {

void Mask::SetShowMaskGraphic(bool value) {
  showMaskGraphic_ = value;
  DirtyGraphic();
}

bool Mask::MaskEnabled() const {
  if (!IsActiveAndEnabled()) return false;
  const Graphic* graphic = GetComponent<Graphic>();
  // The object's active state was checked above, so only the graphic's own switch remains.
  return graphic != nullptr && graphic->IsEnabled();
}

void Mask::DirtyGraphic() const {
  // The setter may run before the mask is attached to an object.
  if (GetGameObject() == nullptr) return;
  if (Graphic* graphic = GetComponent<Graphic>()) graphic->SetVerticesDirty();
}

void Mask::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["showMaskGraphic"] = showMaskGraphic_;
}

}  // namespace engine::UI
