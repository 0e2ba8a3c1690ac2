/*
 * Lays out a mixed-size list along one axis and keeps item objects only for the entries near the
 * view. Init stores one template index per entry, sizes the content and makes a forced Refresh;
 * later scroll events make unforced ones, which do work only when the first visible entry changes.
 * Refresh finds the window from the content's offset, recycles items outside it and fills the gaps
 * from the per-template queues or with new clones. Item callbacks may start or clear the list
 * again, so restarts_ tells a running fill loop to stop.
 */
#include "ui/lists/UIWarpMultiContent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/tween/TransformShortcuts.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/WarpListSupport.h"

namespace club {

using engine::Vector2;

namespace {

// Null when the component is null or its transform is not a RectTransform; callers then skip their
// work or count a zero size.
engine::RectTransform* OwnRect(const engine::Component* component) {
  return component != nullptr ? dynamic_cast<engine::RectTransform*>(component->GetTransform()) : nullptr;
}

Vector2 OwnSizeDelta(const engine::Component* component) {
  engine::RectTransform* rect = OwnRect(component);
  return rect != nullptr ? rect->GetSizeDelta() : Vector2{0, 0};
}

}  // namespace

// Without an owner the item just stores its index and takes the name. A negative index, as Recycle
// passes, never reaches the fill handler.
void UIWarpMultiContentItem::AssignIndex(int index) {
  index_ = index;
  UIWarpMultiContent* owner = owner_.Get();
  if (owner != nullptr) GetTransform()->SetLocalPosition(owner->GetItemPosition(index));
  GetGameObject()->SetName(warp_list::PaddedIndexName(index));
  if (owner != nullptr && owner->onInitializeItem && index >= 0) {
    // A copy runs: the handler may replace itself (a list started again) while it runs.
    const auto handler = owner->onInitializeItem;
    handler(GetGameObject(), index, templateIndex);
  }
}

void UIWarpMultiContentItem::Reinitialize() {
  UIWarpMultiContent* owner = owner_.Get();
  if (owner != nullptr && owner->onInitializeItem && index_ >= 0) {
    // A copy runs: the handler may replace itself (a list started again) while it runs.
    const auto handler = owner->onInitializeItem;
    handler(GetGameObject(), index_, templateIndex);
  }
}

// Copies the settings only. Active items, recycle queues and template indices start empty, so two
// lists never manage the same item objects.
UIWarpMultiContent::UIWarpMultiContent(const UIWarpMultiContent& other)
    : engine::MonoBehaviour(other),
      onInitializeItem(other.onInitializeItem),
      arrangement(other.arrangement),
      cellSpace(other.cellSpace),
      HideScrollBarStatic(other.HideScrollBarStatic),
      scrollRect(other.scrollRect),
      content(other.content),
      itemTemplates(other.itemTemplates) {}

void UIWarpMultiContent::RemapReferences(const engine::CloneMap& map) {
  scrollRect = map.Remap(scrollRect);
  content = map.Remap(content);
  for (auto& item : itemTemplates) item = map.Remap(item);
}

// The templates serve as patterns and stay hidden; CreateItem and InsertItemByTemplateIndex switch
// their clones on explicitly.
void UIWarpMultiContent::Awake() {
  for (const auto& item : itemTemplates)
    if (item) item->GetGameObject()->SetActive(false);
}

// Measures the view once, along the scrolling axis. GetEndIndex relies on this length to decide
// how many items to keep.
void UIWarpMultiContent::Start() {
  if (engine::RectTransform* own = OwnRect(scrollRect.Get())) {
    viewSize_ = std::abs(Vertical() ? own->GetRect().height : own->GetRect().width);
  }
  if (engine::RectTransform* rect = content.Get()) startPosition_ = rect->GetAnchoredPosition();
}

bool UIWarpMultiContent::IsValidTemplate(int templateIndex) const {
  return templateIndex >= 0 && static_cast<std::size_t>(templateIndex) < itemTemplates.size();
}

// Length along the scrolling axis, read from the template and not from the item, so entries
// without an item object can be measured too. An invalid index or a missing template counts as 0.
float UIWarpMultiContent::TemplateSize(int templateIndex) const {
  if (!IsValidTemplate(templateIndex)) return 0;
  engine::RectTransform* rect = itemTemplates[static_cast<std::size_t>(templateIndex)].Get();
  if (rect == nullptr) return 0;
  return Vertical() ? rect->GetSizeDelta().y : rect->GetSizeDelta().x;
}

void UIWarpMultiContent::LogWrongTemplate(int templateIndex) const {
  engine::Console::LogError(fmt::format("Wrong template index ! templateIdx: {0}", templateIndex), this);
}

void UIWarpMultiContent::Init(const std::vector<int>& indices) {
  engine::UI::ScrollRect* scroll = scrollRect.Get();
  if (scroll == nullptr || content.Get() == nullptr || itemTemplates.empty()) {
    engine::Console::LogError(
        "异常:请检测<" + GetName() +
        ">上UIWarpMultiContent的scrollRect、content、itemTemplates是否都已设置 scrollRect: " +
        warp_list::ObjectText(scroll) + " content: " + warp_list::ObjectText(content.Get()) +
        " itemTemplates: " + std::to_string(itemTemplates.size()));
    return;
  }
  // Ends the fill loop of an outer Refresh when Init is called from one of its item callbacks;
  // that loop would otherwise go on with an outdated window.
  ++restarts_;
  // Must be read before SetTemplateIndices, because UpdateLayout derives the new scroll position
  // from it.
  startPosition_ = content->GetAnchoredPosition();
  if (indices.empty()) return;
  SetTemplateIndices(indices);
  auto& changed = scroll->GetOnValueChanged();
  // Init can run many times on one list, and without this each run would add another listener. It
  // also removes listeners that other code put on this event.
  changed.RemoveAllListeners();
  engine::Ref<UIWarpMultiContent> self(this);
  changed.AddListener([self](Vector2 position) {
    if (UIWarpMultiContent* list = self.Get()) list->OnScrollValueChanged(position);
  });
  Refresh(true);
}

void UIWarpMultiContent::SetTemplateIndices(const std::vector<int>& indices) {
  // With unchanged indices the content keeps its size and scroll position; the forced Refresh in
  // Init still fills the items again.
  if (!templateIndices_.empty() && templateIndices_ == indices) return;
  templateIndices_ = indices;
  UpdateLayout();
}

void UIWarpMultiContent::UpdateLayout() {
  engine::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  // Sizes plus the gaps between them: three entries of 100 with a cellSpace of 10 give 320. The
  // first entry brings no gap.
  float total = 0;
  for (std::size_t i = 0; i < templateIndices_.size(); ++i) {
    const int t = templateIndices_[i];
    if (!IsValidTemplate(t)) continue;
    total += TemplateSize(t);
    if (i > 0) total += cellSpace;
  }
  const Vector2 view = OwnSizeDelta(scrollRect.Get());
  Vector2 size = rect->GetSizeDelta();
  if (Vertical()) {
    size.y = total;
    rect->SetSizeDelta(size);
    // Keeps the old scroll position unless the new content is too short for it: with a start of
    // 250, a total of 500 and a view of 300 it becomes 200. Content shorter than the view limits
    // it to 0.
    rect->SetAnchoredPosition({startPosition_.x, std::min(startPosition_.y, std::max(0.0f, total - view.y))});
  } else {
    size.x = total;
    rect->SetSizeDelta(size);
    // The horizontal offset runs negative, so the limit is a lower one: a start of -250 with a
    // total of 500 and a view of 300 becomes -200.
    rect->SetAnchoredPosition({std::max(startPosition_.x, view.x - total), startPosition_.y});
  }
}

// Adds up size and gap of every valid entry before the index: with sizes of 100 and a cellSpace of
// 10, index 2 lies at 220, which is y = -220 in a vertical list. A negative index gives the
// origin, and one past the end gives the place after the last entry.
engine::Vector3 UIWarpMultiContent::GetItemPosition(int index) const {
  float sum = 0;
  const std::size_t end = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), templateIndices_.size());
  for (std::size_t i = 0; i < end; ++i) {
    const int t = templateIndices_[i];
    if (!IsValidTemplate(t)) {
      LogWrongTemplate(t);
      continue;
    }
    sum += TemplateSize(t) + cellSpace;
  }
  return Vertical() ? engine::Vector3{0, -sum, 0} : engine::Vector3{sum, 0, 0};
}

// Uses up the scrolled distance entry by entry until none is left. With sizes of 100, a cellSpace
// of 10 and an offset of 150, entry 0 leaves 40 and entry 1 leaves -70, so the result is 1. An
// offset of exactly 110 still gives 0. A list without entries gives -1 at a positive offset, which
// Refresh ignores.
int UIWarpMultiContent::GetFirstIndex() const {
  engine::RectTransform* rect = content.Get();
  if (rect == nullptr) return 0;
  float remaining = 0;
  if (Vertical()) {
    remaining = rect->GetAnchoredPosition().y;
    if (remaining < 0) return 0;
  } else if (arrangement == Arrangement::Horizontal) {
    remaining = std::abs(rect->GetAnchoredPosition().x);
  } else {
    return 0;
  }
  for (std::size_t i = 0; i < templateIndices_.size(); ++i) {
    const int t = templateIndices_[i];
    if (!IsValidTemplate(t)) continue;
    remaining -= TemplateSize(t) + cellSpace;
    if (remaining <= 0) return static_cast<int>(i);
  }
  return static_cast<int>(templateIndices_.size()) - 1;
}

// Returns an exclusive end. The first entry is left out of the sum because it may be almost
// scrolled out, and gaps are not counted, so the window reaches somewhat past the view. With a
// view of 250 and sizes of 100, first = 0 sums 100, 200, 300 and returns 4.
int UIWarpMultiContent::GetEndIndex(int first) const {
  float sum = 0;
  const int count = static_cast<int>(templateIndices_.size());
  for (int j = first + 1; j < count; ++j) {
    const int t = templateIndices_[static_cast<std::size_t>(j)];
    if (!IsValidTemplate(t)) {
      LogWrongTemplate(t);
      continue;
    }
    sum += TemplateSize(t);
    if (sum > viewSize_) return j + 1;
  }
  return count;
}

void UIWarpMultiContent::Refresh(bool force) {
  const int first = GetFirstIndex();
  if (first < 0 || (first == firstIndex_ && !force)) return;
  firstIndex_ = first;
  const int end = GetEndIndex(first);
  // Recycling comes before filling so that the freed items can be used again in the same pass. The
  // loop runs backwards because erasing shifts the later elements.
  for (std::size_t i = activeItems_.size(); i-- > 0;) {
    UIWarpMultiContentItem* item = activeItems_[i].Get();
    if (item == nullptr || item->GetIndex() < first || item->GetIndex() >= end) {
      activeItems_.erase(activeItems_.begin() + static_cast<std::ptrdiff_t>(i));
      if (item != nullptr) Recycle(*item);
    }
  }
  const int restarts = restarts_;
  // The bounds and restarts_ are checked on every turn because the item callbacks run inside this
  // loop and may change the list.
  for (int i = first; i < end && static_cast<std::size_t>(i) < templateIndices_.size() && restarts_ == restarts;
       ++i) {
    const int t = templateIndices_[static_cast<std::size_t>(i)];
    if (UIWarpMultiContentItem* item = FindItem(i, t)) {
      // Items that stay in the window are filled again only when forced; plain scrolling leaves
      // them as they are.
      if (force) item->Reinitialize();
    } else {
      CreateItem(t, i);
    }
    if (content.Get() == nullptr) return;  // a callback released the list
  }
}

// An item with the right index but another template cannot show the entry. It goes back to its own
// template's queue, and the null result makes Refresh create a fitting one.
UIWarpMultiContentItem* UIWarpMultiContent::FindItem(int dataIndex, int templateIndex) {
  for (auto it = activeItems_.begin(); it != activeItems_.end(); ++it) {
    UIWarpMultiContentItem* item = it->Get();
    if (item == nullptr || item->GetIndex() != dataIndex) continue;
    if (item->templateIndex == templateIndex) return item;
    activeItems_.erase(it);
    Recycle(*item);
    return nullptr;
  }
  return nullptr;
}

// The template index must already be checked, as it is used here without a test. Null means that
// no clone was made.
UIWarpMultiContentItem* UIWarpMultiContent::NewItem(int templateIndex) {
  engine::RectTransform* templ = itemTemplates[static_cast<std::size_t>(templateIndex)].Get();
  engine::GameObject* clone =
      UIWarpContent::addChild(templ != nullptr ? templ->GetGameObject() : nullptr, content.Get());
  return clone != nullptr ? clone->AddComponent<UIWarpMultiContentItem>() : nullptr;
}

void UIWarpMultiContent::CreateItem(int templateIndex, int dataIndex) {
  if (!IsValidTemplate(templateIndex)) {
    LogWrongTemplate(templateIndex);
    return;
  }
  auto queue = recycledItems_.find(templateIndex);
  UIWarpMultiContentItem* item =
      queue != recycledItems_.end() ? warp_list::TakeFront(queue->second) : nullptr;
  if (item == nullptr) item = NewItem(templateIndex);
  if (item == nullptr) return;
  // Recycled items were switched off by Recycle.
  item->GetGameObject()->SetActive(true);
  item->SetOwner(this);
  item->templateIndex = templateIndex;
  // Registered before AssignIndex runs the callback, so that a Clear called from there finds this
  // item and recycles it too.
  activeItems_.emplace_back(item);
  item->AssignIndex(dataIndex);
}

// Index -1 moves the item to the origin and renames it without calling the fill handler.
// templateIndex is kept, since it selects the queue from which CreateItem takes the item again.
void UIWarpMultiContent::Recycle(UIWarpMultiContentItem& item) {
  item.AssignIndex(-1);
  item.GetGameObject()->SetActive(false);
  recycledItems_[item.templateIndex].emplace_back(&item);
}

// Scrolls until the far edge of the entry meets the end of the view. Five entries of 100 with gaps
// of 10 end at 540, so index 4 in a vertical view of 300 moves to 240. The start position is the
// limit for entries near the beginning.
void UIWarpMultiContent::JumpToIndexBottom(int index, bool hasCallback, System::Action callback) {
  // Kept in a member, so a later jump replaces or drops the callback of an earlier one.
  onJumpFinished_ = hasCallback ? std::move(callback) : System::Action();
  engine::RectTransform* rect = content.Get();
  if (rect == nullptr) return;
  // An index past the entries sums to the last entry.
  float sum = 0;
  const std::size_t last =
      index < 0 ? 0 : std::min(static_cast<std::size_t>(index) + 1, templateIndices_.size());
  for (std::size_t i = 0; i < last; ++i) {
    const int t = templateIndices_[i];
    if (!IsValidTemplate(t)) continue;
    sum += TemplateSize(t);
    if (i > 0) sum += cellSpace;
  }
  const Vector2 view = OwnSizeDelta(scrollRect.Get());
  std::shared_ptr<tween::Tweener<float>> move =
      Vertical() ? tween::DOLocalMoveY(rect, std::max(startPosition_.y, sum - view.y), 0.05f)
                 : tween::DOLocalMoveX(rect, std::min(startPosition_.x, view.x - sum), 0.05f);
  if (hasCallback) {
    engine::Ref<UIWarpMultiContent> self(this);
    move->OnComplete([self] {
      UIWarpMultiContent* list = self.Get();
      if (list == nullptr) return;
      // Brings the items at the new position up to date before the caller's callback runs, so that
      // it can work with them.
      list->Refresh(true);
      if (list->onJumpFinished_) list->onJumpFinished_();
    });
  }
}

// Returns the scrolling axis to 0 and hides the items in their queues for later use instead of
// destroying them.
void UIWarpMultiContent::Clear() {
  ++restarts_;
  if (engine::RectTransform* rect = content.Get()) {
    Vector2 position = rect->GetAnchoredPosition();
    (Vertical() ? position.y : position.x) = 0;
    rect->SetAnchoredPosition(position);
    startPosition_ = position;
  }
  std::vector<engine::Ref<UIWarpMultiContentItem>> items;
  // Recycling works on a local list, so activeItems_ is already empty while the items are put
  // away.
  items.swap(activeItems_);
  for (std::size_t i = items.size(); i-- > 0;) {
    if (UIWarpMultiContentItem* item = items[i].Get()) Recycle(*item);
  }
}

void UIWarpMultiContent::MoveItemsFrom(int dataIndex, float dy) {
  // Every older item from that list position on, up to the second-to-last; a negative position
  // starts at the first.
  const std::size_t start = dataIndex < 0 ? 0 : static_cast<std::size_t>(dataIndex);
  for (std::size_t i = start; i + 1 < activeItems_.size(); ++i) {
    if (UIWarpMultiContentItem* item = activeItems_[i].Get()) {
      engine::Vector3 local = item->GetTransform()->GetLocalPosition();
      local.y += dy;
      item->GetTransform()->SetLocalPosition(local);
    }
  }
}

void UIWarpMultiContent::InsertItemByTemplateIndex(int dataIndex, int templateIndex) {
  if (content.Get() == nullptr) return;
  if (!IsValidTemplate(templateIndex)) {
    LogWrongTemplate(templateIndex);
    return;
  }
  UIWarpMultiContentItem* item = NewItem(templateIndex);
  if (item == nullptr) return;
  item->GetGameObject()->SetActive(true);
  item->SetOwner(this);
  item->templateIndex = templateIndex;
  item->AssignIndex(dataIndex);
  activeItems_.emplace_back(item);
  // The new item was appended last, and the shift stops before the last one, so it keeps the place
  // that AssignIndex gave it.
  MoveItemsFrom(dataIndex, -kEditStep);
}

void UIWarpMultiContent::RemoveItemByDataIndex(int dataIndex) {
  if (activeItems_.empty()) return;
  MoveItemsFrom(dataIndex, kEditStep);
  std::vector<engine::Ref<UIWarpMultiContentItem>> kept;
  for (const auto& entry : activeItems_) {
    UIWarpMultiContentItem* item = entry.Get();
    if (item == nullptr) continue;
    if (item->templateIndex == 1) {
      engine::Destroy(item->GetGameObject());
    } else {
      kept.push_back(entry);
    }
  }
  activeItems_.swap(kept);
}

// Looks up only the groups not found yet, so the repeated calls from Update are cheap once they
// are cached and pick up a bar that appears later.
void UIWarpMultiContent::FindScrollBarGroups() {
  engine::UI::ScrollRect* scroll = scrollRect.Get();
  if (scroll == nullptr) return;
  if (!verticalBarGroup_) {
    if (engine::UI::Scrollbar* bar = scroll->GetVerticalScrollbar())
      verticalBarGroup_ = bar->GetComponent<engine::UI::CanvasGroup>();
  }
  if (!horizontalBarGroup_) {
    if (engine::UI::Scrollbar* bar = scroll->GetHorizontalScrollbar())
      horizontalBarGroup_ = bar->GetComponent<engine::UI::CanvasGroup>();
  }
}

void UIWarpMultiContent::OnEnable() {
  if (!HideScrollBarStatic) return;
  FindScrollBarGroups();
  if (engine::UI::CanvasGroup* group = verticalBarGroup_.Get()) group->SetAlpha(0);
  if (engine::UI::CanvasGroup* group = horizontalBarGroup_.Get()) group->SetAlpha(0);
}

void UIWarpMultiContent::OnScrollValueChanged(Vector2 position) {
  const float moved = Vertical() ? position.y - lastNormalized_.y : position.x - lastNormalized_.x;
  // Each noticeable move restarts the half second for which the bar stays visible. Changes below
  // 0.001 of the normalized range do not count as scrolling.
  if (std::abs(moved) >= 0.001f) scrollBarShowTime_ = 0.5f;
  lastNormalized_ = position;
  Refresh(false);
}

void UIWarpMultiContent::Update() {
  if (!HideScrollBarStatic) return;
  // Runs until just below zero and then rests there, where the bar's alpha is 0.
  if (scrollBarShowTime_ >= 0) scrollBarShowTime_ -= engine::Time::GetDeltaTime();
  FindScrollBarGroups();
  if (engine::UI::CanvasGroup* group = verticalBarGroup_.Get())
    group->SetAlpha(scrollBarShowTime_ > 0 ? 1.0f : 0.0f);
}

std::vector<UIWarpMultiContentItem*> UIWarpMultiContent::GetActiveItems() const {
  return warp_list::LiveItems(activeItems_);
}

std::size_t UIWarpMultiContent::GetRecycledCount(int templateIndex) const {
  auto queue = recycledItems_.find(templateIndex);
  return queue != recycledItems_.end() ? queue->second.size() : 0;
}

// Clearing content also stops a Refresh that is still in its fill loop, and dropping the handlers
// releases whatever they captured.
void UIWarpMultiContent::OnDestroy() {
  scrollRect = nullptr;
  content = nullptr;
  itemTemplates.clear();
  onInitializeItem = nullptr;
  onJumpFinished_ = nullptr;
  activeItems_.clear();
  recycledItems_.clear();
}

}  // namespace club
