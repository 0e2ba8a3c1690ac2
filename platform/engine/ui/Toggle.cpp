/*
 * Flips an on/off state, tints the graphic to match and tells listeners of real changes. Clicks
 * and both setters end in Set, which changes the state first and then consults the group; the
 * group answers by calling Set on the other toggles. Membership follows the enabled state:
 * enabling registers with the stored group, while disabling or destroying unregisters but keeps
 * the reference.
 */
#include "platform/engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ui/ToggleGroup.h"

namespace engine::UI {

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      IPointerClickHandler(other),
      isOn_(other.isOn_),
      group_(other.group_),
      graphic_(other.graphic_),
      onValueChanged_(other.onValueChanged_) {}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  const bool before = isOn_;
  // The new state is stored before the group is asked, because AnyTogglesOn reads this toggle too.
  // Switching off the last one then finds none on, and the block below puts true back.
  isOn_ = value;
  ToggleGroup* group = group_.Get();
  if (group != nullptr && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    if (isOn_ || (!group->AnyTogglesOn() && !group->GetAllowSwitchOff())) {
      isOn_ = true;
      group->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  // A refused switch-off ends where it started: nothing changed, so nothing is heard.
  if (notify && isOn_ != before) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* graphic = graphic_.Get()) graphic->SetTint(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::JoinGroup(ToggleGroup* group, bool announce) {
  if (ToggleGroup* old = group_.Get(); old != nullptr && old != group) old->UnregisterToggle(this);
  group_ = group;
  if (group != nullptr && IsActiveAndEnabled()) group->RegisterToggle(this);
  // Enabling passes announce as false, so a toggle that comes back already on does not switch the
  // others off here; SetGroup does announce.
  if (announce && group != nullptr && isOn_ && IsActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  JoinGroup(group, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  JoinGroup(group_.Get(), false);
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  group_ = map.Remap(group_);
  graphic_ = map.Remap(graphic_);
  onValueChanged_.RemapReferences(map);
}

void Toggle::DumpFields(nlohmann::json& fields) const {
  Selectable::DumpFields(fields);
  fields["isOn"] = isOn_;
  fields["group"] = group_ ? group_->GetName() : "";
}

}  // namespace engine::UI
