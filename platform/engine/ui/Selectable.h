#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::UI {

// The tint a selectable gives its target graphic in each state.
struct ColorBlock {
  Color normalColor = kWhite;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  // Seconds a state change takes to show (the headless toolkit shows it at once; the timing is
  // for callers that wait for it).
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

// Base of the controls: interactable switch (also off while a canvas group above forbids
// interaction), pointer-inside / pressed / selected state, and a colour tint of the target graphic
// for that state. Pressing an interactable selectable selects it.
class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Selectable() = default;
  Selectable(const Selectable& other);

  bool GetInteractable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable and allowed by the canvas groups above.
  bool IsInteractable() const;
  Graphic* GetTargetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition transition);
  const ColorBlock& GetColors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  SelectionState GetCurrentSelectionState() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ApplyState();
  // Shows a state on the target graphic, whatever the current one is; `instant` skips the fade
  // (shown at once either way here).
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace engine::UI
