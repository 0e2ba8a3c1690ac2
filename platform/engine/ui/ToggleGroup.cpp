/*
 * Holds the registered toggles in order and switches the others off when one comes on. Toggle::Set
 * calls NotifyToggleOn, which calls Set on each other toggle; the chain ends there, since a toggle
 * going off while another is on needs no answer. Loops run over the pointer copy from GetToggles,
 * so a listener that registers or unregisters toggles does not disturb the iteration.
 */
#include "platform/engine/ui/ToggleGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/Toggle.h"

namespace engine::UI {

std::vector<Toggle*> ToggleGroup::GetToggles() const {
  std::vector<Toggle*> toggles;
  for (const Ref<Toggle>& toggle : toggles_) {
    if (toggle != nullptr) toggles.push_back(toggle.Get());
  }
  return toggles;
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::ranges::any_of(GetToggles(), [](const Toggle* t) { return t->GetIsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* toggle : GetToggles()) {
    if (toggle->GetIsOn()) on.push_back(toggle);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allowSwitchOff_;
  // Toggle::Set refuses to switch the last one off while this is false, so it is raised for the
  // loop and restored after.
  allowSwitchOff_ = true;
  for (Toggle* toggle : GetToggles()) {
    if (sendCallback) {
      toggle->SetIsOn(false);
    } else {
      toggle->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff_ = allowed;
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> toggles = GetToggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) {
    toggles.front()->SetIsOn(true);
    NotifyToggleOn(toggles.front());
  }
  // Read again, as the branch above may have changed states. If the second and third toggles are
  // on, the second stays and the third goes off.
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (std::ranges::none_of(toggles_, [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; })) {
    toggles_.emplace_back(toggle);
  }
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.Get() == toggle || t == nullptr; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* other : GetToggles()) {
    if (other == toggle) continue;
    if (sendCallback) {
      other->SetIsOn(false);
    } else {
      other->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["allowSwitchOff"] = allowSwitchOff_;
}

}  // namespace engine::UI
