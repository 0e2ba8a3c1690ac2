/*
 * Turns drags on a horizontal scroll view into whole-page steps. Init spaces the page positions
 * evenly over the normalized scroll range 0 to 1, and they stay as measured until Init runs again.
 * A drag records its start position; its end compares the two positions and may move the current
 * page through JumpTo, which changes only the index and tells the callback. The scrolling itself
 * happens in Update, which stands aside while a drag is in progress.
 */
#include "ui/lists/UIPageView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace club {

void UIPageView::Awake() {
  // Without a scroll view this fails like a script's Init; the engine logs it.
  Init(System::Action_int());
}

void UIPageView::Init(const System::Action_int& callback) {
  callback_ = callback;
  scrollRect_ = GetGameObject()->GetComponent<engine::UI::ScrollRect>();
  engine::UI::ScrollRect* scroll = scrollRect_.Get();
  if (scroll == nullptr) throw engine::NullReferenceError("UIPageView.Init: the object has no scroll view");
  engine::RectTransform* content = scroll->GetContent();
  if (content == nullptr) throw engine::NullReferenceError("UIPageView.Init: the scroll view has no content");
  const std::size_t n = content->GetChildCount();
  // One child or none would make the divisor below zero or wrap around, so there are no page
  // positions at all, and JumpTo and TurnPage then do nothing.
  if (n < 2) {
    pagePositions_.reset();
    return;
  }
  // Five children give a step of 1/4 and the positions 0, 0.25, 0.5, 0.75 and 1.
  pageStep_ = 1.0f / static_cast<float>(n - 1);
  std::vector<float> positions;
  positions.reserve(n);
  for (std::size_t i = 0; i < n; ++i) positions.push_back(pageStep_ * static_cast<float>(i));
  pagePositions_ = std::move(positions);
}

void UIPageView::JumpTo(int page) {
  if (!pagePositions_ || page < 0 || page >= static_cast<int>(pagePositions_->size())) return;
  currentPage_ = page;
  if (callback_) callback_(page);
}

bool UIPageView::ContentHasChildren() const {
  const engine::UI::ScrollRect* scroll = scrollRect_.Get();
  const engine::RectTransform* content = scroll == nullptr ? nullptr : scroll->GetContent();
  return content != nullptr && content->GetChildCount() > 0;
}

void UIPageView::OnBeginDrag(engine::UI::PointerEventData*) {
  if (!ContentHasChildren()) return;
  dragging_ = true;
  dragStart_ = scrollRect_->GetHorizontalNormalizedPosition();
}

void UIPageView::OnEndDrag(engine::UI::PointerEventData*) {
  if (!ContentHasChildren()) return;
  TurnPage();
  dragging_ = false;
}

void UIPageView::TurnPage() {
  // A content of one child has no pages: nothing to turn to.
  if (!pagePositions_) return;
  const float position = scrollRect_->GetHorizontalNormalizedPosition();
  // The threshold is a fraction of one page step: with five pages and 0.1, a move below 0.025
  // turns nothing, and Update eases back to the unchanged current page.
  if (std::fabs(position - dragStart_) < pageStep_ * m_turnPageParam) return;
  const int nearest = NearestPage(dragStart_);
  // The step is counted from the page where the drag began, so a long drag still turns one page
  // only.
  currentPage_ = nearest;
  const int last = static_cast<int>(pagePositions_->size()) - 1;
  if (position > dragStart_) {
    if (nearest < last) JumpTo(nearest + 1);
  } else if (nearest > 0) {
    JumpTo(nearest - 1);
  }
}

int UIPageView::NearestPage(float x) const {
  int best = 0;
  float bestDistance = 100;
  for (std::size_t i = 0; i < pagePositions_->size(); ++i) {
    const float distance = std::fabs((*pagePositions_)[i] - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void UIPageView::Update() {
  engine::UI::ScrollRect* scroll = scrollRect_.Get();
  if (dragging_ || scroll == nullptr || scroll->GetContent() == nullptr) return;
  float target = 0;
  if (pagePositions_ && currentPage_ >= 0 && currentPage_ < static_cast<int>(pagePositions_->size()))
    target = (*pagePositions_)[static_cast<std::size_t>(currentPage_)];
  const float position = scroll->GetHorizontalNormalizedPosition();
  // The clamp keeps a long frame from overshooting the target: at speed 5, a 0.02 s frame covers a
  // tenth of the remaining distance, and 0.2 s or more covers all of it.
  const float t = std::clamp(engine::Time::GetDeltaTime() * m_speed, 0.0f, 1.0f);
  scroll->SetHorizontalNormalizedPosition(position + (target - position) * t);
}

}  // namespace club
