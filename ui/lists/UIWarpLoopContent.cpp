/*
 * Shows a row or column of reused cells, endless if wanted, and lets the cell nearest the centre
 * become the selected one. Awake finds the scroll view and measures view and cell, which Init
 * needs for spacing and content size. Init and scroll events lead to Refresh, which recycles and
 * creates items for the visible window, selects the centred item and, once movement is slow,
 * starts a snap to it. dragging_ and snapTween_ hold back that automatic snap while a finger or an
 * earlier tween moves the content. Callbacks may restart the list, which restarts_ reveals to a
 * running Refresh.
 */
#include "ui/lists/UIWarpLoopContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/TransformShortcuts.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/WarpListSupport.h"

namespace club {

using engine::Vector2;
using engine::UI::ScrollRect;

// The callback depends on dataIndex, not on index, since items of an endless list can have
// negative indices and real data. dataIndex must therefore be set before this call.
void UIWarpLoopContentItem::AssignIndex(int index) {
  index_ = index;
  UIWarpLoopContent* owner = owner_.Get();
  if (engine::RectTransform* rect = GetRect(); rect != nullptr && owner != nullptr) {
    rect->SetAnchoredPosition(owner->GetItemPosition(index));
  }
  GetGameObject()->SetName(std::to_string(index));
  if (owner != nullptr && owner->onInitializeItem && dataIndex >= 0) {
    // A copy runs: the handler may replace itself (a list started again) while it runs.
    const auto handler = owner->onInitializeItem;
    handler(GetGameObject(), index, dataIndex);
  }
}

// Fills the item again where it stands, for a Refresh that follows a new Init.
void UIWarpLoopContentItem::Reinitialize() {
  UIWarpLoopContent* owner = owner_.Get();
  if (owner != nullptr && owner->onInitializeItem && dataIndex >= 0) {
    // A copy runs: the handler may replace itself (a list started again) while it runs.
    const auto handler = owner->onInitializeItem;
    handler(GetGameObject(), index_, dataIndex);
  }
}

engine::RectTransform* UIWarpLoopContentItem::GetRect() {
  if (!rect_) rect_ = dynamic_cast<engine::RectTransform*>(GetTransform());
  return rect_.Get();
}

UIWarpLoopContent::UIWarpLoopContent(const UIWarpLoopContent& other)
    : engine::MonoBehaviour(other),
      engine::UI::IBeginDragHandler(other),
      engine::UI::IDragHandler(other),
      engine::UI::IEndDragHandler(other),
      onInitializeItem(other.onInitializeItem),
      onSelectIndex(other.onSelectIndex),
      arrangement(other.arrangement),
      defaultCellSpace(other.defaultCellSpace),
      isEndless(other.isEndless),
      content(other.content),
      itemTemplate(other.itemTemplate),
      moveDuration(other.moveDuration) {}

void UIWarpLoopContent::RemapReferences(const engine::CloneMap& map) {
  content = map.Remap(content);
  itemTemplate = map.Remap(itemTemplate);
}

void UIWarpLoopContent::Awake() {
  ScrollRect* scroll = GetComponent<ScrollRect>();
  scrollRect_ = scroll;
  if (scroll == nullptr) {
    engine::Console::LogError("UIWarpLoopContent must be placed on a ScrollRect: " + GetName(), this);
  } else {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
  }
  if (engine::RectTransform* rect = content.Get()) {
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
  }
  if (engine::RectTransform* item = itemTemplate.Get()) item->GetGameObject()->SetActive(false);
  auto* own = dynamic_cast<engine::RectTransform*>(GetTransform());
  const bool vertical = arrangement != Arrangement::Horizontal;
  if (scroll != nullptr) {
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
  }
  if (own != nullptr) viewSize_ = std::abs(vertical ? own->GetRect().height : own->GetRect().width);
  if (engine::RectTransform* item = itemTemplate.Get()) {
    cellSize_ = vertical ? item->GetSizeDelta().y : item->GetSizeDelta().x;
  }
  startPosition_ = {0, 0};
}

Vector2 UIWarpLoopContent::Position() const {
  engine::RectTransform* rect = content.Get();
  return rect != nullptr ? rect->GetAnchoredPosition() : Vector2{0, 0};
}

// An endless list measures from the content's centre, a bounded one from its start edge plus half
// the view, so item 0 is centred at offset 0. With a view of 600 and a step of 100, index 2 of a
// horizontal list is at x 200 or 500.
Vector2 UIWarpLoopContent::GetItemPosition(int index) const {
  const float offset = Step() * static_cast<float>(index);
  if (arrangement == Arrangement::Horizontal) {
    return isEndless ? Vector2{offset, 0} : Vector2{viewSize_ * 0.5f + offset, 0};
  }
  if (arrangement == Arrangement::Vertical) {
    return isEndless ? Vector2{0, -offset} : Vector2{0, -viewSize_ * 0.5f - offset};
  }
  return {0, 0};
}

// Index of the cell nearest the view's leading edge; the added 0.5 rounds to the nearest cell.
// With a view of 600 and a step of 100, a vertical offset of 0 gives floor(-3 + 0.5) = -3 and an
// offset of 250 gives 0.
int UIWarpLoopContent::GetFirstIndex() const {
  const float step = Step();
  if (step <= 0) return 0;
  const Vector2 pos = Position();
  if (arrangement == Arrangement::Vertical)
    return warp_list::FloorToIndex((pos.y - viewSize_ * 0.5f) / step + 0.5f);
  if (arrangement == Arrangement::Horizontal)
    return warp_list::FloorToIndex(0.5f - (pos.x + viewSize_ * 0.5f) / step);
  return 0;
}

// Rounds the offset to the nearest step: at a step of 100, a vertical offset of 260 gives index 3
// and 240 gives 2. Content of a horizontal list moves to negative x, hence the reversed sign.
int UIWarpLoopContent::GetCenterIndex() const {
  const float step = Step();
  int index = 0;
  if (step > 0) {
    const Vector2 pos = Position();
    if (arrangement == Arrangement::Vertical)
      index = warp_list::FloorToIndex(pos.y / step + 0.5f);
    else if (arrangement == Arrangement::Horizontal)
      index = warp_list::FloorToIndex(0.5f - pos.x / step);
  }
  if (!isEndless) {
    index = std::max(index, 0);
    index = std::min(index, itemCount_ - 1);
  }
  return index;
}

void UIWarpLoopContent::Init(int count) {
  ScrollRect* scroll = scrollRect_.Get();
  if (scroll == nullptr || content.Get() == nullptr || itemTemplate.Get() == nullptr) {
    engine::Console::LogError(
        "异常:请检测<" + GetName() +
        ">上UIWarpLoopContent的scrollRect、content、itemTemplate是否都已设置 scrollRect: " +
        warp_list::ObjectText(scroll) + " content: " + warp_list::ObjectText(content.Get()) +
        " count: " + std::to_string(count));
    return;
  }
  ++restarts_;
  if (count < 1) return;
  // Whether anything is selected is taken before the layout below selects the centred item:
  // a list that had no selection (new, or after Clear) snaps to its first item at once.
  const bool hadNoSelection = selectedDataIndex_ == -1;
  // Cells too few to fill the view share out the free space. With a view of 600 and 4 cells of
  // 100, spread is 200 / 4 = 50, used if defaultCellSpace is not larger; with 6 cells nothing is
  // free and the default applies.
  const float total = cellSize_ * static_cast<float>(count);
  if (total < viewSize_) {
    const float spread = (viewSize_ - total) / static_cast<float>(count);
    spacing_ = spread >= defaultCellSpace ? std::min(spread, viewSize_) : defaultCellSpace;
  } else {
    spacing_ = defaultCellSpace;
  }
  engine::RectTransform* rect = content.Get();
  const bool vertical = arrangement != Arrangement::Horizontal;
  if (isEndless) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
  } else {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    rect->SetAnchoredPosition({0, 0});
    const Vector2 anchor = vertical ? Vector2{0.5f, 1} : Vector2{0, 0.5f};
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    engine::RectTransform* item = itemTemplate.Get();
    item->SetAnchorMin(anchor);
    item->SetAnchorMax(anchor);
    // One view plus a step for each item after the first, so that the last item can reach the
    // centre too. A view of 600, a step of 110 and 10 items give 600 + 990 = 1590.
    rect->SetSizeWithCurrentAnchors(
        vertical ? engine::RectTransform::Axis::Vertical : engine::RectTransform::Axis::Horizontal,
        viewSize_ + (spacing_ + cellSize_) * static_cast<float>(count - 1));
  }
  // Must come before Refresh, which returns without a count and takes data indices modulo it.
  SetItemCount(count);
  auto& changed = scroll->GetOnValueChanged();
  changed.RemoveAllListeners();
  engine::Ref<UIWarpLoopContent> self(this);
  changed.AddListener([self](Vector2) {
    if (UIWarpLoopContent* list = self.Get()) list->Refresh(false);
  });
  Refresh(true);
  if (hadNoSelection) SnapTo(0, true);
}

void UIWarpLoopContent::SetItemCount(int count) {
  if (count == itemCount_) return;
  itemCount_ = count;
  if (engine::RectTransform* rect = content.Get()) rect->SetAnchoredPosition(startPosition_);
}

void UIWarpLoopContent::Refresh(bool reinit) {
  // Without items or with no step there is no window (the index arithmetic would divide by 0).
  const float step = Step();
  if (itemCount_ < 1 || step <= 0 || content.Get() == nullptr) return;
  const int first = GetFirstIndex();
  // One cell more than fits, for those cut off at both edges. A view of 600 at a step of 100 gives
  // 7 cells: first -3 shows -3 to 3.
  const std::int64_t end = static_cast<std::int64_t>(first) + warp_list::CeilToIndex(viewSize_ / step) + 1;
  firstIndex_ = first;
  // Backwards, so that erasing does not shift the entries still to be checked.
  for (std::size_t i = activeItems_.size(); i-- > 0;) {
    UIWarpLoopContentItem* item = activeItems_[i].Get();
    if (item == nullptr || item->GetIndex() < first || item->GetIndex() >= end) {
      activeItems_.erase(activeItems_.begin() + static_cast<std::ptrdiff_t>(i));
      if (item != nullptr) Recycle(*item);
    }
  }
  const int restarts = restarts_;
  for (std::int64_t i = first; i < end; ++i) {
    if (!isEndless && (i < 0 || i >= itemCount_)) continue;
    const auto found = std::find_if(activeItems_.begin(), activeItems_.end(),
                                    [i](const auto& item) { return item && item->GetIndex() == i; });
    if (found == activeItems_.end()) {
      CreateItem(static_cast<int>(i));
    } else if (reinit) {
      (*found)->Reinitialize();
    }
    // A callback cleared, released or started the list again.
    if (itemCount_ < 1 || content.Get() == nullptr || restarts_ != restarts) return;
  }
  const int center = GetCenterIndex();
  const auto centred = std::find_if(activeItems_.begin(), activeItems_.end(), [center](const auto& item) {
    return item && item->GetIndex() == center;
  });
  // Selected after the fill loop, because the centred item may have just been created.
  if (centred != activeItems_.end()) Select(centred->Get());
  const Vector2 pos = Position();
  if (!dragging_ && !snapTween_) {
    // A frame step of 0 gives no speed, so no decision to snap.
    const float dt = engine::Time::GetDeltaTime();
    // Below 100 units a second the list settles on the centred item: 1 unit in 0.02 s is 50 and
    // snaps, 3 units are 150 and coast on. The scroll view is stopped first so that its inertia
    // does not work against the tween.
    if (dt > 0 && (pos - lastPosition_).Magnitude() / dt < 100) {
      if (ScrollRect* scroll = scrollRect_.Get()) scroll->StopMovement();
      SnapTo(GetCenterIndex(), false);
    }
  }
  lastPosition_ = pos;
}

void UIWarpLoopContent::CreateItem(int index) {
  UIWarpLoopContentItem* item = warp_list::TakeFront(recycledItems_);
  if (item == nullptr) {
    engine::RectTransform* templ = itemTemplate.Get();
    engine::GameObject* clone =
        UIWarpContent::addChild(templ != nullptr ? templ->GetGameObject() : nullptr, content.Get());
    if (clone == nullptr) return;
    item = clone->AddComponent<UIWarpLoopContentItem>();
  }
  item->GetGameObject()->SetActive(true);
  item->SetOwner(this);
  if (index >= 0) {
    item->dataIndex = index % itemCount_;
  } else {
    // C++ keeps the sign in %, so negative indices are wrapped by magnitude. With 5 items, -1
    // gives 5 - 1 = 4, and -5 gives 5, which the outer % turns into 0. 64 bits let the lowest int
    // be negated.
    const std::int64_t magnitude = -static_cast<std::int64_t>(index);
    item->dataIndex = static_cast<int>((itemCount_ - magnitude % itemCount_) % itemCount_);
  }
  activeItems_.emplace_back(item);
  item->AssignIndex(index);
}

void UIWarpLoopContent::Recycle(UIWarpLoopContentItem& item) {
  // Cleared before AssignIndex so that the callback is skipped; index -1 alone would not do that,
  // as it can be a real place in an endless list.
  item.dataIndex = -1;
  item.AssignIndex(-1);
  item.GetGameObject()->SetActive(false);
  recycledItems_.emplace_back(&item);
}

void UIWarpLoopContent::Select(UIWarpLoopContentItem* item) {
  if (item == nullptr) return;
  // Both are compared because objects are reused: the same object may now show other data.
  if (item == selected_.Get() && selectedDataIndex_ == item->dataIndex) return;
  // Stored before the handler runs, so that a Refresh it causes finds the selection made and does
  // not call it again.
  selected_ = item;
  selectedDataIndex_ = item->dataIndex;
  if (onSelectIndex) {
    const SelectIndexHandler handler = onSelectIndex;  // may replace itself while it runs
    handler(item->GetGameObject(), item->GetIndex(), item->dataIndex);
  }
}

// Takes a place in the row, not a data index. The content moves against the offset, up or left,
// and local minus anchored position converts the target: local y 50, anchored y 20, step 100 and
// index 3 give 330.
void UIWarpLoopContent::SnapTo(int index, bool immediate) {
  FinishSnap();
  engine::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  const float offset = Step() * static_cast<float>(index);
  const Vector2 pos = rect->GetAnchoredPosition();
  const engine::Vector3 local = rect->GetLocalPosition();
  // An immediate move is a very short tween, so it ends through FinishSnap as well.
  const float duration = immediate ? 0.001f : moveDuration;
  std::shared_ptr<tween::Tweener<float>> move;
  if (arrangement == Arrangement::Vertical) {
    move = tween::DOLocalMoveY(rect, local.y - pos.y + offset, duration);
  } else {
    move = tween::DOLocalMoveX(rect, local.x - pos.x - offset, duration);
  }
  // While this is set, the scroll events of the glide cannot make Refresh start another snap.
  snapTween_ = move;
  engine::Ref<UIWarpLoopContent> self(this);
  move->OnComplete([self] {
    if (UIWarpLoopContent* list = self.Get()) list->FinishSnap();
  });
}

void UIWarpLoopContent::FinishSnap() {
  const std::shared_ptr<tween::Tween> running = snapTween_;
  if (!running) return;
  // Refreshed while the tween is still remembered, so that no new snap starts by itself. The select
  // handler may ask for a snap of its own during the refresh: that one replaces the remembered tween
  // and is left running; only the tween that ran when this began stops.
  Refresh(false);
  if (snapTween_ == running) snapTween_ = nullptr;
  running->Kill();
}

void UIWarpLoopContent::SetIndex(int index, bool immediate) {
  SnapTo(index, immediate);
}

void UIWarpLoopContent::Clear() {
  ++restarts_;
  if (engine::RectTransform* rect = content.Get()) rect->SetAnchoredPosition({0, 0});
  startPosition_ = {0, 0};
  std::vector<engine::Ref<UIWarpLoopContentItem>> items;
  items.swap(activeItems_);
  for (std::size_t i = items.size(); i-- > 0;) {
    if (UIWarpLoopContentItem* item = items[i].Get()) Recycle(*item);
  }
  // With no selection left, the next Init goes to the first item at once.
  selected_ = nullptr;
  selectedDataIndex_ = -1;
}

void UIWarpLoopContent::OnBeginDrag(engine::UI::PointerEventData& /*data*/) {
  // Set first, so that the refresh inside FinishSnap cannot start a new snap under the finger.
  dragging_ = true;
  FinishSnap();
}

void UIWarpLoopContent::OnDrag(engine::UI::PointerEventData& /*data*/) {
  dragging_ = true;
}

void UIWarpLoopContent::OnEndDrag(engine::UI::PointerEventData& data) {
  dragging_ = false;
  // A pointer at rest on release leaves no inertia, so no scroll event may follow; this refresh
  // gives the list its chance to snap.
  if (data.delta.Magnitude() < 0.01f) Refresh(false);
}

std::vector<UIWarpLoopContentItem*> UIWarpLoopContent::GetActiveItems() const {
  return warp_list::LiveItems(activeItems_);
}

void UIWarpLoopContent::OnDestroy() {
  if (snapTween_) {
    // Killed directly, not through FinishSnap, which would refresh and run callbacks during
    // destruction. Moving it out first means a completion callback finds no tween and returns.
    std::shared_ptr<tween::Tween> running = std::move(snapTween_);
    running->Kill();
  }
  scrollRect_ = nullptr;
  content = nullptr;
  itemTemplate = nullptr;
  onInitializeItem = nullptr;
  activeItems_.clear();
  recycledItems_.clear();
}

}  // namespace club
