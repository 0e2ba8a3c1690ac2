#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Toggle.h"

namespace club {

// Ties a row of toggles to a scroll bar: a toggle switched on glides the bar to that toggle's
// value, and a horizontal drag of more than 100 canvas units switches on the next or previous
// toggle. Set up in the editor; no script table.
class UIScrollbarPageSwitcher : public engine::MonoBehaviour,
                                public engine::UI::IBeginDragHandler,
                                public engine::UI::IEndDragHandler {
 public:
  // The bar value of each of the first five toggle positions.
  static constexpr float kPageValues[] = {0, 0.2513853f, 0.4994832f, 0.75f, 0.999f};
  static constexpr float kDragThreshold = 100;
  static constexpr float kSmoothTime = 0.1f;

  engine::Ref<engine::UI::Scrollbar> m_Scrollbar;
  engine::Ref<engine::GameObject> sola;

  void OnBeginDrag(engine::UI::PointerEventData& eventData) override;
  void OnEndDrag(engine::UI::PointerEventData& eventData) override;

  float GetTarget() const { return target_; }
  bool IsAnimating() const { return animating_; }
  int GetSelectedIndex() const { return selectedIndex_; }
  const std::vector<engine::Ref<engine::UI::Toggle>>& GetToggles() const { return toggles_; }

  std::shared_ptr<engine::Component> Clone() const override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnToggle(bool isOn);
  // The pointer's screen x in the canvas rectangle; `x` is left as it was when that fails.
  void PointerX(float& x) const;
  int FirstOnPosition() const;

  std::vector<engine::Ref<engine::UI::Toggle>> toggles_;
  engine::Ref<engine::UI::Canvas> canvas_;
  float target_ = 0;
  bool animating_ = false;
  float velocity_ = 0;
  float dragStartX_ = 0;
  float dragEndX_ = 0;
  int selectedIndex_ = 0;
};

}  // namespace club
