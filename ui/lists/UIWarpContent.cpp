/*
 * Shows a window of a long grid with a small set of reused item objects. Init recycles the old
 * items, sizes the content and hooks the scroll view; after that a scroll event turns the content
 * offset into a first line, and ShowFromLine recycles the items that left the window and fills the
 * indices that entered it. Items move between activeItems_ and recycledItems_ and get their place,
 * name and data in AssignIndex. Item callbacks may call back into the list, so restarts_ and
 * released_ tell a running fill loop to stop.
 */
#include "ui/lists/UIWarpContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/TransformShortcuts.h"
#include "ui/lists/WarpListSupport.h"

namespace club {

namespace {

engine::RectTransform* OwnRect(const engine::Component* component) {
  return component != nullptr ? dynamic_cast<engine::RectTransform*>(component->GetTransform()) : nullptr;
}

}  // namespace

// Index -1 marks a recycled item: it is still moved and renamed, but the callback is skipped.
// Place and name are set first, so the handler can override them.
void UIWarpContentItem::AssignIndex(int index) {
  index_ = index;
  UIWarpContent* owner = owner_.Get();
  if (owner != nullptr) GetTransform()->SetLocalPosition(owner->GetItemPosition(index));
  GetGameObject()->SetName(warp_list::PaddedIndexName(index));
  if (owner != nullptr && owner->onInitializeItem && index >= 0) {
    // A copy runs: the handler may replace itself (a list started again) while it runs.
    const auto handler = owner->onInitializeItem;
    handler(GetGameObject(), index);
  }
}

// In a copy itemCount_ and firstLine_ stay at 0 and -1, so it shows nothing until its own Init
// runs.
UIWarpContent::UIWarpContent(const UIWarpContent& other)
    : engine::MonoBehaviour(other),
      onInitializeItem(other.onInitializeItem),
      arrangement(other.arrangement),
      maxPerLine(other.maxPerLine),
      cellWidth(other.cellWidth),
      cellHeight(other.cellHeight),
      cellWidthSpace(other.cellWidthSpace),
      cellHeightSpace(other.cellHeightSpace),
      viewCount(other.viewCount),
      scrollRect(other.scrollRect),
      content(other.content),
      goItemPrefab(other.goItemPrefab) {}

void UIWarpContent::RemapReferences(const engine::CloneMap& map) {
  scrollRect = map.Remap(scrollRect);
  content = map.Remap(content);
  goItemPrefab = map.Remap(goItemPrefab);
}

void UIWarpContent::Awake() {
  if (engine::GameObject* prefab = goItemPrefab.Get()) prefab->SetActive(false);
}

engine::GameObject* UIWarpContent::addChild(engine::GameObject* goPrefab, engine::Transform* parent) {
  const bool noPrefab = !engine::IsAlive(goPrefab);
  const bool noParent = !engine::IsAlive(parent);
  if (noPrefab || noParent) {
    std::string missing = noPrefab && noParent ? "goPrefab, parent" : noPrefab ? "goPrefab" : "parent";
    engine::Console::LogError("异常。UIWarpContent.addChild: " + missing + " is null");
    return nullptr;
  }
  engine::GameObject* clone = engine::Instantiate(goPrefab, parent, false);
  if (clone != nullptr) clone->SetLayer(parent->GetGameObject()->GetLayer());
  return clone;
}

engine::Vector3 UIWarpContent::GetItemPosition(int index) const {
  const int perLine = PerLine();
  const int line = index / perLine;
  const int rest = index - line * perLine;
  const float stepX = cellWidth + cellWidthSpace;
  const float stepY = cellHeight + cellHeightSpace;
  switch (arrangement) {
    case Arrangement::Vertical:
      return {static_cast<float>(rest) * stepX, -static_cast<float>(line) * stepY, 0};
    case Arrangement::Horizontal:
      return {static_cast<float>(line) * stepX, -static_cast<float>(rest) * stepY, 0};
  }
  return {0, 0, 0};
}

int UIWarpContent::GetFirstLine() const {
  engine::RectTransform* rect = content.Get();
  if (rect == nullptr) return 0;
  // A step of 0 or less (scripts can set the cell size) has no first line but the first.
  if (arrangement == Arrangement::Vertical) {
    const float step = cellHeight + cellHeightSpace;
    return step > 0 ? warp_list::FloorToIndex(std::abs(rect->GetAnchoredPosition().y) / step) : 0;
  }
  if (arrangement == Arrangement::Horizontal) {
    const float step = cellWidth + cellWidthSpace;
    return step > 0 ? warp_list::FloorToIndex(std::abs(rect->GetAnchoredPosition().x) / step) : 0;
  }
  return 0;
}

void UIWarpContent::UpdateContentSize() {
  engine::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  // Rounded up so that a part-filled last line has room. 10 items at 3 per line make 4 lines;
  // cells of 100 with gaps of 10 then need 4 * 100 + 3 * 10 = 430.
  const float lines = std::ceil(static_cast<float>(itemCount_) / static_cast<float>(PerLine()));
  engine::Vector2 size = rect->GetSizeDelta();
  if (arrangement == Arrangement::Vertical) {
    size.y = cellHeight * lines + cellHeightSpace * (lines - 1);
  } else if (arrangement == Arrangement::Horizontal) {
    size.x = cellWidthSpace * (lines - 1) + cellWidth * lines;
  }
  rect->SetSizeDelta(size);
}

// Items still inside the window are left alone, so the callback runs just for the indices that
// enter it.
void UIWarpContent::ShowFromLine(int line) {
  if (line < 0 || released_) return;
  firstLine_ = line;
  const std::int64_t perLine = PerLine();
  const std::int64_t first = static_cast<std::int64_t>(line) * perLine;
  const std::int64_t end = (static_cast<std::int64_t>(line) + viewCount) * perLine;
  for (std::size_t i = activeItems_.size(); i-- > 0;) {
    UIWarpContentItem* item = activeItems_[i].Get();
    if (item == nullptr) {
      activeItems_.erase(activeItems_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (item->GetIndex() < first || item->GetIndex() >= end) {
      activeItems_.erase(activeItems_.begin() + static_cast<std::ptrdiff_t>(i));
      Recycle(*item);
    }
  }
  const std::int64_t stop = std::min<std::int64_t>(end, itemCount_);
  // CreateItem runs a callback that can restart the list; going on after that would mix this old
  // window into the new one.
  const int restarts = restarts_;
  for (std::int64_t index = first; index < stop && !released_ && restarts_ == restarts; ++index) {
    const bool shown = std::any_of(activeItems_.begin(), activeItems_.end(),
                                   [index](const auto& item) { return item && item->GetIndex() == index; });
    if (!shown) CreateItem(static_cast<int>(index));
  }
}

UIWarpContentItem* UIWarpContent::NewItem() {
  engine::GameObject* clone = addChild(goItemPrefab.Get(), content.Get());
  return clone != nullptr ? clone->AddComponent<UIWarpContentItem>() : nullptr;
}

void UIWarpContent::CreateItem(int index) {
  UIWarpContentItem* item = warp_list::TakeFront(recycledItems_);
  if (item == nullptr) item = NewItem();
  if (item == nullptr) return;
  item->GetGameObject()->SetActive(true);
  item->SetOwner(this);
  // Listed before AssignIndex runs the callback, so that a restart from inside it finds this item
  // and recycles it too.
  activeItems_.emplace_back(item);
  item->AssignIndex(index);
}

// The caller takes the item out of activeItems_ first, or it would stand in both collections.
void UIWarpContent::Recycle(UIWarpContentItem& item) {
  item.AssignIndex(-1);
  item.GetGameObject()->SetActive(false);
  recycledItems_.emplace_back(&item);
}

void UIWarpContent::RecycleAll() {
  // Raised first, so that a fill loop further up the call stack stops after its current item.
  ++restarts_;
  if (engine::RectTransform* rect = content.Get()) {
    rect->SetAnchoredPosition3D({rect->GetAnchoredPosition().x, 0, 0});
  }
  std::vector<engine::Ref<UIWarpContentItem>> items;
  items.swap(activeItems_);
  for (std::size_t i = items.size(); i-- > 0;) {
    if (UIWarpContentItem* item = items[i].Get()) Recycle(*item);
  }
}

void UIWarpContent::Init(int count, bool resetPosition) {
  engine::UI::ScrollRect* scroll = scrollRect.Get();
  if (scroll == nullptr || content.Get() == nullptr || goItemPrefab.Get() == nullptr) {
    engine::Console::LogError("异常:请检测<" + GetName() +
                              ">上UIWarpContent的scrollRect、content、goItemPrefab是否都已设置 scrollRect: " +
                              warp_list::ObjectText(scroll) +
                              " content: " + warp_list::ObjectText(content.Get()) +
                              " goItemPrefab: " + warp_list::ObjectText(goItemPrefab.Get()));
    return;
  }
  RecycleAll();
  if (count < 1) return;
  if (count != itemCount_) {
    itemCount_ = count;
    UpdateContentSize();
  }
  auto& changed = scroll->GetOnValueChanged();
  // Without this, each further Init would add one more listener to the same scroll view.
  changed.RemoveAllListeners();
  engine::Ref<UIWarpContent> self(this);
  changed.AddListener([self](engine::Vector2 position) {
    if (UIWarpContent* list = self.Get()) list->OnScrollValueChanged(position);
  });
  if (resetPosition) content->SetAnchoredPosition({0, 0});
  ShowFromLine(GetFirstLine());
}

// GetFirstLine takes the absolute offset, so without these limits a pull beyond the start would
// look like a scroll forward.
void UIWarpContent::OnScrollValueChanged(engine::Vector2 position) {
  if (released_) return;
  if (arrangement == Arrangement::Vertical) {
    // -4, not 0: an overscroll past the end still moves the window.
    if (position.y <= -4 || position.y >= 1) return;
  } else if (arrangement == Arrangement::Horizontal) {
    if (position.x <= 0 || position.x >= 1) return;
  }
  const int line = GetFirstLine();
  if (line != firstLine_) ShowFromLine(line);
}

void UIWarpContent::InsertItem(int index) {
  if (released_ || content.Get() == nullptr) return;
  std::vector<engine::Ref<UIWarpContentItem>> made;
  // Covers index - 1 to index + 3, so 3 to 7 for index 4; counted in 64 bits because index + 3 can
  // overflow an int.
  for (std::int64_t i = static_cast<std::int64_t>(index) - 1; i <= static_cast<std::int64_t>(index) + 3;
       ++i) {
    UIWarpContentItem* item = NewItem();
    if (item == nullptr) return;
    item->GetGameObject()->SetActive(true);
    item->SetOwner(this);
    item->AssignIndex(warp_list::ClampToIndex(static_cast<double>(i)));
    made.emplace_back(item);
    if (released_) return;  // the callback released the list
  }
  if (index >= 0 && activeItems_.size() > static_cast<std::size_t>(index)) {
    // The five take the place of the item at that position, which goes to the queue so that no
    // item is left outside both collections.
    engine::Ref<UIWarpContentItem> displaced = activeItems_[static_cast<std::size_t>(index)];
    std::vector<engine::Ref<UIWarpContentItem>> list(
        activeItems_.begin(), activeItems_.begin() + static_cast<std::ptrdiff_t>(index));
    list.insert(list.end(), made.begin(), made.end());
    list.insert(list.end(), activeItems_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                activeItems_.end());
    activeItems_.swap(list);
    if (UIWarpContentItem* item = displaced.Get()) Recycle(*item);
  } else {
    activeItems_.insert(activeItems_.end(), made.begin(), made.end());
  }
  inserted_ = true;
  UpdateContentSize();
  ShowFromLine(GetFirstLine());
}

void UIWarpContent::RemoveItem(int /*index*/) {
  Release();
}

// Brings the cell's line to the start of the view, but not past the content's end. With content
// 1000 high, a view of 400 and a cell at y -840, the span is 600 and the target 600, not 840.
void UIWarpContent::JumpToIndex(int index) {
  engine::RectTransform* rect = content.Get();
  engine::RectTransform* view = OwnRect(scrollRect.Get());
  if (rect == nullptr || view == nullptr) return;
  const engine::Vector3 position = GetItemPosition(index);
  if (arrangement != Arrangement::Horizontal) {
    const float span = rect->GetRect().height - view->GetRect().height;
    const float target = position.y > 0 ? 0 : std::min(span, -position.y);
    tween::DOLocalMoveY(rect, target, 0.01f);
  } else {
    const float span = rect->GetRect().width - view->GetRect().width;
    const float target = position.x < 0 ? 0 : -std::min(position.x, span);
    tween::DOLocalMoveX(rect, target, 0.01f);
  }
}

// Counts from 1 and lines up the cell's right edge with the viewport's. With cells of 200, no
// gaps, a width of 700 and index 6, distance is 1000 and the target -(200 + 1000 - 700) = -500;
// index 3, at 400, gives 0.
void UIWarpContent::JumpToIndexNew(int index) {
  engine::RectTransform* rect = content.Get();
  engine::UI::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* viewport = scroll != nullptr ? scroll->GetViewRect() : nullptr;
  if (rect == nullptr || viewport == nullptr) return;
  // The index comes from scripts: held within the list before it is counted with.
  const int k = std::clamp(index, 1, std::max(itemCount_, 1)) - 1;
  const float distance = std::abs((cellWidth + cellWidthSpace) * static_cast<float>(k));
  const float width = viewport->GetSizeDelta().x;
  const float wanted = distance > width ? -(cellWidth + distance - width) : 0;
  // `wanted` is an anchored position but the tween moves the local one; the difference between the
  // two converts it.
  tween::DOLocalMoveX(rect, rect->GetLocalPosition().x - rect->GetAnchoredPosition().x + wanted, 0.5f);
}

void UIWarpContent::JumpToPosByPercent(float percent) {
  engine::RectTransform* rect = content.Get();
  engine::UI::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* viewport = scroll != nullptr ? scroll->GetViewRect() : nullptr;
  if (rect == nullptr || viewport == nullptr) return;
  // NaN is caught first because std::clamp would pass it through.
  const float p = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 1.0f);
  if (arrangement != Arrangement::Horizontal) {
    tween::DOLocalMoveY(rect, p * (rect->GetSizeDelta().y - viewport->GetRect().height), 0.1f);
  } else {
    tween::DOLocalMoveX(rect, -p * (rect->GetSizeDelta().x - viewport->GetRect().width), 0.1f);
  }
}

std::vector<UIWarpContentItem*> UIWarpContent::GetActiveItems() const {
  return warp_list::LiveItems(activeItems_);
}

std::vector<UIWarpContentItem*> UIWarpContent::GetRecycledItems() const {
  return warp_list::LiveItems(recycledItems_);
}

// May run inside an item callback: AssignIndex calls a copy of the handler, so clearing
// onInitializeItem leaves the running function intact, and released_ then ends the fill loop.
void UIWarpContent::Release() {
  released_ = true;
  scrollRect = nullptr;
  content = nullptr;
  goItemPrefab = nullptr;
  onInitializeItem = nullptr;
  activeItems_.clear();
  activeItems_.shrink_to_fit();
  recycledItems_.clear();
  recycledItems_.shrink_to_fit();
}

}  // namespace club
