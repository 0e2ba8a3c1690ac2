/*
 * Turns a control's switches and pointer events into one state and shows it as a tint on the
 * target graphic. The event handlers only flip a flag and call ApplyState, which derives the state
 * anew from all the flags and passes it to DoStateTransition. Since nothing stores the resulting
 * state, code that changes a flag or a setting must call ApplyState for it to show. Sliders and
 * scrollbars build on this by calling these handlers from their own.
 */
#include "platform/engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::UI {

// The pointer and selection flags are not copied, so a copy made from a pressed control starts
// unpressed, with no pointer inside and not selected.
Selectable::Selectable(const Selectable& other)
    : MonoBehaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      ISelectHandler(other),
      IDeselectHandler(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      transition_(other.transition_),
      colors_(other.colors_) {}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  // Stored before the selection is dropped, so a state worked out while deselecting already comes
  // out as Disabled.
  interactable_ = value;
  if (!value && EventSystem::GetCurrentSelectedGameObject() == GetGameObject()) {
    EventSystem::SetSelectedGameObject(nullptr);
  }
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The graphic being let go returns to white, or it would keep the last tint with nobody left to
  // update it. Setting the same graphic again skips this.
  if (Graphic* old = targetGraphic_.Get(); old != nullptr && old != graphic) old->SetTint(kWhite);
  targetGraphic_ = graphic;
  ApplyState();
}

void Selectable::SetTransition(Transition transition) {
  transition_ = transition;
  if (transition_ == Transition::None) {
    // With no transition DoStateTransition returns early, so the tint left from before has to be
    // removed here.
    if (Graphic* graphic = targetGraphic_.Get()) graphic->SetTint(kWhite);
  }
  ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  ApplyState();
}

// The order of the tests is the priority: a pressed control that is also selected and under the
// pointer reports Pressed, and one that is not interactable reports Disabled whatever its flags
// say.
Selectable::SelectionState Selectable::GetCurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState() {
  DoStateTransition(GetCurrentSelectionState(), true);
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) {
  Graphic* graphic = targetGraphic_.Get();
  if (graphic == nullptr || transition_ != Transition::ColorTint) return;
  Color tint = colors_.normalColor;
  switch (state) {
    case SelectionState::Normal:
      tint = colors_.normalColor;
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      break;
  }
  graphic->SetTint(Scale(tint, colors_.colorMultiplier));
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  // Only an interactable control takes the selection, but the press is recorded either way;
  // Disabled hides it in the state.
  if (IsInteractable()) EventSystem::SetSelectedGameObject(GetGameObject());
  pointerDown_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  // Cleared without asking whether the control is interactable, so a control disabled while held
  // does not stay pressed.
  pointerDown_ = false;
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Tracked even while disabled, so a control made interactable under a resting pointer can show
  // Highlighted at once.
  pointerInside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState();
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  ApplyState();
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  ApplyState();
}

void Selectable::Awake() {
  // Only fills a gap: a graphic assigned beforehand is kept.
  if (targetGraphic_ == nullptr) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyState();
}

void Selectable::OnDisable() {
  // OnEnable applies the state from these flags, so a press left set here would show again on the
  // next enable.
  pointerDown_ = false;
  pointerInside_ = false;
  hasSelection_ = false;
  if (Graphic* graphic = targetGraphic_.Get(); graphic != nullptr && transition_ == Transition::ColorTint) {
    graphic->SetTint(kWhite);
  }
}

void Selectable::RemapReferences(const CloneMap& map) {
  targetGraphic_ = map.Remap(targetGraphic_);
}

void Selectable::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["interactable"] = interactable_;
  fields["transition"] = static_cast<int>(transition_);
  // Writes the graphic's name, or an empty string when none is set.
  fields["targetGraphic"] = targetGraphic_ ? targetGraphic_->GetName() : "";
}

}  // namespace engine::UI
