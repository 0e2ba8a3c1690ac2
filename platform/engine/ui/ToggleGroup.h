#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine::UI {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed). Toggles join
// it while they are enabled.
class ToggleGroup : public MonoBehaviour {
 public:
  ToggleGroup() = default;
  // The copy's toggles join it again as they are enabled.
  ToggleGroup(const ToggleGroup& other) : MonoBehaviour(other), allowSwitchOff_(other.allowSwitchOff_) {}

  bool GetAllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> GetToggles() const;
  // Turns every toggle off, also when switching off is not allowed.
  void SetAllTogglesOff(bool sendCallback = true);
  // With switching off forbidden: the first toggle on when none is; only the first of several.
  void EnsureValidState();

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // The toggle turned on: the others go off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::UI
