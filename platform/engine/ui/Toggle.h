#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {


// An on/off control. A click while active and interactable flips it. In an active group, turning
// one on turns the others off, and the last one on cannot be turned off unless the group allows
// switching off. The graphic (the check mark) shows only while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);

  bool GetIsOn() const { return isOn_; }
  // Through the group's rules; the value-changed event hears a change.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* GetGroup() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* GetGraphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);
  UIEvent<bool>& GetOnValueChanged() { return onValueChanged_; }
  const UIEvent<bool>& GetOnValueChanged() const { return onValueChanged_; }

  void OnPointerClick(PointerEventData& data) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(bool value, bool notify);
  void ShowGraphic();
  void JoinGroup(ToggleGroup* group, bool announce);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  UIEvent<bool> onValueChanged_;
};

}  // namespace engine::UI
