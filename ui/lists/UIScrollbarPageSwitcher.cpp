/*
 * Switches pages by moving a scrollbar to a fixed value for each toggle in a row. Start collects
 * the toggles and listens to them; a toggle turned on, by a tap or by the end of a drag, sets the
 * target value, and Update glides the bar there. A drag stops the glide at its start and picks the
 * neighbouring toggle at its end. Both routes therefore pass through OnToggle, the one place where
 * the target changes.
 */
#include "ui/lists/UIScrollbarPageSwitcher.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Input.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace club {

void UIScrollbarPageSwitcher::Start() {
  if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas"))
    canvas_ = canvasObject->GetComponent<engine::UI::Canvas>();
  if (engine::UI::Scrollbar* bar = m_Scrollbar.Get()) bar->SetValue(0);
  toggles_.clear();
  if (engine::GameObject* row = sola.Get()) {
    for (engine::UI::Toggle* toggle : row->GetComponentsInChildren<engine::UI::Toggle>()) {
      // Only descendants count, not a toggle on the row object itself.
      if (toggle->GetGameObject() == row) continue;
      toggles_.emplace_back(toggle);
      // The listener checks this reference on each event, so a toggle that outlives the switcher
      // calls nothing.
      engine::Ref<UIScrollbarPageSwitcher> self(this);
      toggle->GetOnValueChanged().AddListener([self](bool isOn) {
        if (UIScrollbarPageSwitcher* switcher = self.Get()) switcher->OnToggle(isOn);
      });
    }
  }
}

void UIScrollbarPageSwitcher::OnToggle(bool isOn) {
  // Switching pages can raise two events, one for the toggle going off and one for the toggle
  // going on; only the second carries a new target.
  if (!isOn) return;
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    engine::UI::Toggle* toggle = toggles_[i].Get();
    if (toggle == nullptr || !toggle->GetIsOn()) continue;
    // Positions past the table keep the target there was.
    if (i < std::size(kPageValues)) target_ = kPageValues[i];
    animating_ = true;
  }
}

void UIScrollbarPageSwitcher::Update() {
  engine::UI::Scrollbar* bar = m_Scrollbar.Get();
  if (!animating_ || bar == nullptr) return;
  const float value = bar->GetValue();
  // SmoothDamp approaches its target ever more slowly, so the last hundredth is closed in one step
  // and the animation ends. velocity_ carries the speed from frame to frame in between.
  if (std::fabs(value - target_) < 0.01f) {
    bar->SetValue(target_);
    animating_ = false;
    return;
  }
  bar->SetValue(engine::Mathf::SmoothDamp(value, target_, velocity_, kSmoothTime, engine::Time::GetDeltaTime()));
}

// Converts the mouse position to the canvas's local units, so the drag threshold does not depend
// on screen resolution. When there is no canvas or the conversion fails, x keeps its former value.
void UIScrollbarPageSwitcher::PointerX(float& x) const {
  const engine::UI::Canvas* canvas = canvas_.Get();
  if (canvas == nullptr) return;
  const engine::RectTransform* rect = canvas->GetRectTransform();
  if (rect == nullptr) return;
  const engine::Vector3 mouse = engine::Input::GetMousePosition();
  engine::Vector2 local;
  if (engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {mouse.x, mouse.y},
                                                                         canvas->GetRenderCamera(), local))
    x = local.x;
}

int UIScrollbarPageSwitcher::FirstOnPosition() const {
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    const engine::UI::Toggle* toggle = toggles_[i].Get();
    if (toggle != nullptr && toggle->GetIsOn()) return static_cast<int>(i);
  }
  return -1;
}

void UIScrollbarPageSwitcher::OnBeginDrag(engine::UI::PointerEventData&) {
  animating_ = false;
  PointerX(dragStartX_);
}

void UIScrollbarPageSwitcher::OnEndDrag(engine::UI::PointerEventData&) {
  PointerX(dragEndX_);
  // The page to leave is read from the toggles and not from selectedIndex_, since a tap changes
  // the toggle without updating that index.
  const int on = FirstOnPosition();
  if (on >= 0) {
    const int last = static_cast<int>(toggles_.size()) - 1;
    // A drag to the left goes to the next page, one to the right to the previous: with three
    // toggles and position 1 on, they give 2 and 0. The limits keep the first and last page in
    // place.
    if (dragEndX_ < dragStartX_ - kDragThreshold) {
      selectedIndex_ = std::min(on + 1, last);
    } else if (dragStartX_ < dragEndX_ - kDragThreshold) {
      selectedIndex_ = std::max(on - 1, 0);
    }
  }
  if (selectedIndex_ >= 0 && static_cast<std::size_t>(selectedIndex_) < toggles_.size()) {
    // Turning the toggle on raises its value-changed event, and OnToggle sets the target from
    // there.
    if (engine::UI::Toggle* toggle = toggles_[static_cast<std::size_t>(selectedIndex_)].Get()) toggle->SetIsOn(true);
  }
  // Set even when no toggle changed, because the drag may have moved the bar and it has to glide
  // back to the target. The speed starts from zero, as the one left from an interrupted glide no
  // longer applies.
  animating_ = true;
  velocity_ = 0;
}

std::shared_ptr<engine::Component> UIScrollbarPageSwitcher::Clone() const {
  // The copied toggle references would point at the original's row, so they are dropped along with
  // the canvas, which Start looks up again.
  auto copy = std::make_shared<UIScrollbarPageSwitcher>(*this);
  // A copy collects its own toggles when it starts.
  copy->toggles_.clear();
  copy->canvas_ = nullptr;
  return copy;
}

void UIScrollbarPageSwitcher::RemapReferences(const engine::CloneMap& map) {
  m_Scrollbar = map.Remap(m_Scrollbar);
  sola = map.Remap(sola);
}

}  // namespace club
