/*
 * Fills a content rectangle with pooled items and keeps a record of which part of the data they
 * show. SetData, SetDataAt and PushItem first make sure of a template copy, then spawn items from
 * it, and the scroll handlers add more from the data kept by SetData. itemList holds the shown
 * items in display order, while lastIndex_ is the data index of the last one, so both must change
 * together. The ready_ flag holds the scroll handlers back until a fill has finished.
 */
#include "ui/lists/UIPagingList.h"

#include <algorithm>
#include <stdexcept>

#include "assets/pools/CachePoolManager.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace club {

void UIPagingList::Awake() {
  if (!IsPage) return;
  if (!itpScr) {
    engine::GameObject* parent = GetGameObject()->GetParent();
    if (parent == nullptr) throw engine::NullReferenceError("UIPagingList: no scroll view and no parent to take one from");
    itpScr = parent->GetOrAddComponent<engine::UI::ScrollRect>();
  }
  engine::UI::ScrollRect* scroll = itpScr.Get();
  // The listener holds an engine reference and tests it on each event, so an event that arrives
  // after the list is gone does nothing. IsLoop is read once here; changing it later does not
  // switch the handler.
  engine::Ref<UIPagingList> self(this);
  const bool loop = IsLoop;
  scroll->GetOnValueChanged().AddListener([self, loop](engine::Vector2) {
    UIPagingList* list = self.Get();
    if (list == nullptr) return;
    if (loop) {
      list->OnLoopScroll();
    } else {
      list->OnPageScroll();
    }
  });
  vertical_ = scroll->GetVertical();
}

void UIPagingList::OnDestroy() {
  // Items under the list's own object go down with it: only the others return to the pool.
  const engine::Transform* own = GetTransform();
  // Entries whose item is already gone are dropped too, so the release that follows touches only
  // live items outside this object.
  std::erase_if(itemList, [own](const engine::Ref<PooledItem>& item) {
    return !item || item->GetTransform()->IsChildOf(own);
  });
  // The data list is the caller's (a chat or mail history shown again when the panel reopens):
  // the list lets go of it and leaves it as it is.
  data_ = nullptr;
  // This must come after data_ is dropped, because Clear empties whatever data list is still held.
  Clear();
}

// Returns the model that items are spawned from. The path serves only as a key: the same path with
// a live copy reuses it, while a new path or a lost copy makes a fresh one from templateObject.
engine::GameObject& UIPagingList::UseTemplate(const std::string& templatePath) {
  if (engine::GameObject* clone = templateClone_.Get(); clone != nullptr && templatePath == templatePath_) return *clone;
  templatePath_ = templatePath;
  engine::GameObject* source = templateObject.Get();
  if (source == nullptr) throw engine::NullReferenceError("UIPagingList: the item template is not set");
  // The copy is the pool's model; an older copy stays where it is.
  engine::GameObject* clone = engine::Instantiate(source);
  if (clone == nullptr) throw engine::NullReferenceError("UIPagingList: the item template could not be copied");
  source->SetActive(false);
  templateClone_ = clone;
  return *clone;
}

// Without a current pool the items are merely forgotten. Current is used rather than Instance,
// which the spawning code uses, and its result may be null.
void UIPagingList::ReleaseAll() {
  CachePoolManager* pool = CachePoolManager::Current();
  for (const auto& item : itemList) {
    if (pool != nullptr) pool->Release(item.Get());
  }
  itemList.clear();
}

// Either returns a live item that implements IPagingListItem or throws, so callers can use the
// result unchecked. They advance lastIndex_ only after this call, which leaves the index unchanged
// when spawning fails.
PooledItem& UIPagingList::SpawnItem() {
  engine::GameObject* model = templateClone_.Get();
  if (model == nullptr) throw engine::NullReferenceError("UIPagingList: the item template copy is gone");
  engine::RectTransform* content = Content();
  PooledItem* item = CachePoolManager::Instance()->Spawn<PooledItem>(
      model->GetName(), model, content, engine::Vector3::Zero());
  if (item == nullptr) throw engine::NullReferenceError("UIPagingList: the pool gave no item for \"" + model->GetName() + "\"");
  AsListItem(*item);
  return *item;
}

IPagingListItem& UIPagingList::AsListItem(PooledItem& item) {
  auto* listItem = dynamic_cast<IPagingListItem*>(&item);
  if (listItem == nullptr) {
    // The item was already taken from the pool and is not yet in itemList, so nothing else would
    // give it back once the exception leaves.
    CachePoolManager::Instance()->Release(&item);
    throw std::invalid_argument("UIPagingList: the item template's pooled item is no paging list item");
  }
  return *listItem;
}

void UIPagingList::ShowItem(PooledItem& item, int index) {
  item.GetGameObject()->SetName("item&" + std::to_string(index));
  item.GetGameObject()->SetActive(true);
}

engine::RectTransform* UIPagingList::Content() {
  if (!content_) content_ = GetGameObject()->GetComponent<engine::RectTransform>();
  return content_.Get();
}

void UIPagingList::SetContentHeight() {
  if (engine::RectTransform* content = Content()) {
    engine::Vector2 size = content->GetSizeDelta();
    // The height covers all rows from index 0 to the last one, including those already trimmed
    // from the front: with lastIndex_ 6 and a cellValue of 80 it is 560.
    size.y = cellValue * static_cast<float>(lastIndex_ + 1);
    content->SetSizeDelta(size);
  }
}

void UIPagingList::AppendTrimmed(const bridge::Variant& data) {
  PooledItem& item = SpawnItem();
  ++lastIndex_;
  // Rows are placed by data index, not by their slot in itemList, so trimming the front never
  // moves the others. Index 3 with a cellValue of 80 sits at y = -240.
  item.GetTransform()->SetLocalPosition({0, static_cast<float>(lastIndex_) * -cellValue, 1});
  ShowItem(item, lastIndex_);
  itemList.emplace_back(&item);
  AsListItem(item).ItemRefresh(data, lastIndex_);
  // With a pageCount of 5, the sixth item sends the first back to the pool; lastIndex_ is then 5
  // and the items shown are 1 to 5.
  if (static_cast<int>(itemList.size()) > pageCount) {
    if (CachePoolManager* pool = CachePoolManager::Current()) pool->Release(itemList.front().Get());
    itemList.erase(itemList.begin());
  }
}

void UIPagingList::SetData(const std::shared_ptr<DataList>& data, const std::string& templatePath,
                           const System::Action& done) {
  data_ = data;
  content_ = GetGameObject()->GetComponent<engine::RectTransform>();
  // Refreshing items and resizing the content can raise scroll events; while this is false both
  // scroll handlers return at once.
  ready_ = false;
  lastIndex_ = -1;
  ReleaseAll();
  UseTemplate(templatePath);
  std::vector<bridge::Variant> first;
  if (data) {
    const std::size_t count = data->items.size();
    // A negative pageCount is raised to 0 first, since converting it to an unsigned size would
    // give a huge number. Without IsPage every object is appended in turn, but the trimming still
    // leaves only the last pageCount: eight objects with a pageCount of 5 end with items 3 to 7.
    const std::size_t take = IsPage ? std::min(static_cast<std::size_t>(std::max(pageCount, 0)), count) : count;
    // The objects are copied out before any item is refreshed, as a refresh that changes the
    // caller's list would invalidate iterators into it.
    first.assign(data->items.begin(), data->items.begin() + static_cast<std::ptrdiff_t>(take));
  }
  for (const bridge::Variant& object : first) AppendTrimmed(object);
  if (done) done();
  SetContentHeight();
  ready_ = true;
}

void UIPagingList::SetDataAt(const std::shared_ptr<DataList>& data, const std::string& templatePath,
                             const System::Action& done, int focusIndex) {
  ready_ = false;
  content_ = GetGameObject()->GetComponent<engine::RectTransform>();
  lastIndex_ = -1;
  ReleaseAll();
  UseTemplate(templatePath);
  // A copy: an item's refresh may change the caller's list.
  const std::vector<bridge::Variant> objects = data ? data->items : std::vector<bridge::Variant>{};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    PooledItem& item = SpawnItem();
    const int index = static_cast<int>(i);
    ShowItem(item, index);
    AsListItem(item).ItemRefresh(objects[i], index);
    itemList.emplace_back(&item);
  }
  if (GetGameObject()->ActiveInHierarchy())
    StartCoroutine(FinishAtEndOfFrame(static_cast<int>(objects.size()), done, focusIndex));
}

// The callback is taken by value because the coroutine resumes after the caller's argument may
// have gone. lastIndex_ was set to -1 by SetDataAt, so a count of 8 makes it 7.
engine::Task UIPagingList::FinishAtEndOfFrame(int count, System::Action done, int focusIndex) {
  co_await engine::WaitForEndOfFrame{};
  lastIndex_ += count;
  if (done) done();
  ready_ = true;
  // Only an index inside the shown items is focused.
  if (focusIndex >= 0 && focusIndex < static_cast<int>(itemList.size())) {
    if (PooledItem* item = itemList[static_cast<std::size_t>(focusIndex)].Get()) AsListItem(*item).Focus();
  }
}

// Keeps the number of shown items steady by releasing the first before adding the new one; an
// empty list grows to one item.
void UIPagingList::PushItem(const bridge::Variant& data, const std::string& templatePath) {
  UseTemplate(templatePath);
  if (!itemList.empty()) {
    if (CachePoolManager* pool = CachePoolManager::Current()) pool->Release(itemList.front().Get());
    itemList.erase(itemList.begin());
  }
  PooledItem& item = SpawnItem();
  ++lastIndex_;
  item.GetTransform()->SetLocalPosition({0, -cellValue * static_cast<float>(itemList.size()), 1});
  ShowItem(item, lastIndex_);
  itemList.emplace_back(&item);
  AsListItem(item).ItemRefresh(data, lastIndex_);
}

// A vertical normalized position runs from 1 at the top to 0 at the bottom, a horizontal one from
// 0 at the left to 1 at the right, hence the opposite tests. Elastic overshoot past the end counts
// as the end.
bool UIPagingList::AtEnd() {
  engine::UI::ScrollRect* scroll = itpScr.Get();
  if (scroll == nullptr) return false;
  return vertical_ ? scroll->GetVerticalNormalizedPosition() <= 0 : scroll->GetHorizontalNormalizedPosition() >= 1;
}

bool UIPagingList::NeedPrevious() {
  engine::UI::ScrollRect* scroll = itpScr.Get();
  engine::RectTransform* content = Content();
  if (scroll == nullptr || content == nullptr) return false;
  const auto* view = scroll->GetGameObject()->GetComponent<engine::RectTransform>();
  const engine::Vector2 viewSize = view == nullptr ? engine::Vector2{} : view->GetSizeDelta();
  const float last = cellValue * static_cast<float>(lastIndex_);
  // True once the last row starts more than one cell beyond the bottom edge of the view. With a
  // cellValue of 80, lastIndex_ 9 and a view height of 400, the row starts at 720, so this holds
  // while the content's y is below 240.
  if (vertical_) return content->GetAnchoredPosition().y - last < -viewSize.y - cellValue;
  return last - content->GetAnchoredPosition().x < viewSize.x + cellValue;
}

void UIPagingList::OnPageScroll() {
  // Data shorter than one page never pages, and then the bottom callback is not called either.
  if (!data_ || static_cast<int>(data_->items.size()) < pageCount || !ready_ || !AtEnd()) return;
  const int count = static_cast<int>(data_->items.size());
  if (lastIndex_ + 1 < count) {
    // With 12 objects, a pageCount of 5 and lastIndex_ 4, end is 10 and items 5 to 9 are added;
    // the next time end is 12 and items 10 and 11 follow.
    const int end = std::min(count, lastIndex_ + 1 + pageCount);
    const std::vector<bridge::Variant> page(data_->items.begin() + lastIndex_ + 1, data_->items.begin() + end);
    for (const bridge::Variant& object : page) {
      PooledItem& item = SpawnItem();
      ++lastIndex_;
      ShowItem(item, lastIndex_);
      itemList.emplace_back(&item);
      AsListItem(item).ItemRefresh(object, lastIndex_);
    }
  }
  const double now = engine::Time::GetTime();
  // Reached at the end of the view even when no page was left to add. Scroll events can come every
  // frame, so calls are kept at least callMaxTime apart; the time is stored before the call, which
  // stops a nested event from calling again.
  if (toBottomCallback && now - lastCallTime_ >= callMaxTime) {
    lastCallTime_ = now;
    toBottomCallback();
  }
}

void UIPagingList::OnLoopScroll() {
  if (!data_ || static_cast<int>(data_->items.size()) < pageCount || !ready_) return;
  if (AtEnd() && lastIndex_ + 1 < static_cast<int>(data_->items.size())) {
    // Copied, because the refresh inside AppendTrimmed may change the list this element lives in.
    const bridge::Variant next = data_->items[static_cast<std::size_t>(lastIndex_ + 1)];
    AppendTrimmed(next);
    SetContentHeight();
    ready_ = true;
  }
  if (NeedPrevious() && lastIndex_ - pageCount >= 0 && lastIndex_ - pageCount < static_cast<int>(data_->items.size())) {
    const int n = lastIndex_;
    // Slides the window back by one. With a pageCount of 5 and items 5 to 9 shown, index is 4:
    // item 4 goes in front, item 9 returns to the pool and lastIndex_ becomes 8.
    const int index = n - pageCount;
    PooledItem& item = SpawnItem();
    lastIndex_ = n - 1;
    item.GetTransform()->SetLocalPosition({0, static_cast<float>(index) * -cellValue, 1});
    ShowItem(item, index);
    itemList.insert(itemList.begin(), engine::Ref<PooledItem>(&item));
    // Keeps the order of the children equal to the order of itemList, as a spawned item need not
    // be the first child.
    item.GetTransform()->SetAsFirstSibling();
    AsListItem(item).ItemRefresh(data_->items[static_cast<std::size_t>(index)], index);
    if (CachePoolManager* pool = CachePoolManager::Current()) pool->Release(itemList.back().Get());
    itemList.pop_back();
    SetContentHeight();
    ready_ = true;
  }
}

void UIPagingList::Clear() {
  if (data_) data_->Clear();
  ReleaseAll();
  templateClone_ = nullptr;
  lastIndex_ = -1;
}

// The memberwise copy would share the original's pooled items and data, and releasing or clearing
// through the copy would then affect the original, so that state is dropped.
std::shared_ptr<engine::Component> UIPagingList::Clone() const {
  auto copy = std::make_shared<UIPagingList>(*this);
  // A copy shows nothing until it is given data.
  copy->itemList.clear();
  copy->ready_ = false;
  copy->data_ = nullptr;
  copy->content_ = nullptr;
  copy->lastIndex_ = -1;
  copy->templateClone_ = nullptr;
  copy->templatePath_.clear();
  return copy;
}

void UIPagingList::RemapReferences(const engine::CloneMap& map) {
  itpScr = map.Remap(itpScr);
  templateObject = map.Remap(templateObject);
}

}  // namespace club
