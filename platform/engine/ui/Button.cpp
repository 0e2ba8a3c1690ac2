/*
 * Sends left pointer clicks and direct calls alike through Press, so a single check guards the
 * click event.
 */
#include "platform/engine/ui/Button.h"

#include <nlohmann/json.hpp>

namespace engine::UI {

Button::Button(const Button& other)
    : Selectable(other), IPointerClickHandler(other), onClick_(other.onClick_) {}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

void Button::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  // A cloned button starts with a copy of the original's event, so the event must go through the
  // clone map too.
  onClick_.RemapReferences(map);
}

void Button::DumpFields(nlohmann::json& fields) const {
  Selectable::DumpFields(fields);
  fields["onClickPersistent"] = onClick_.GetPersistentEventCount();
}

}  // namespace engine::UI
