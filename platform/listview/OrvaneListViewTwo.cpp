/*
 * Shows a long list through a few recycled items inside a ScrollRect. Update lets SnapStep move
 * the content, then UpdateListView repeats Step, which recycles or makes one item at an edge until
 * nothing changes. Items come from the factory through AskFactory and go back to the pools through
 * RecycleItem. shown_ stays in rising item order, and positions are handled as leads, so one
 * arithmetic serves all four arrangements. The factory can call back into the list, so refreshes
 * and moves raise changeEpoch_, and a running pass that sees a new value stops. InitListView has
 * to come first.
 */
#include "platform/listview/OrvaneListViewTwo.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/Time.h"

namespace RecycleScrollView {

using engine::Console;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine::UI::PointerButton;
using engine::UI::PointerEventData;
using engine::UI::ScrollRect;

namespace {

// Moving the content towards later items raises its anchored position in these arrangements.
bool ForwardIsPositive(ListArrangement type) {
  // TopToBottom content hangs from its top, so raising its y by 50 brings items 50 units further
  // down into view; BottomToTop needs y lowered by 50 for the same scroll. ContentLead and
  // SetContentLead take their sign from here.
  return type == ListArrangement::TopToBottom || type == ListArrangement::RightToLeft;
}

}  // namespace

// Only settings are carried over. Shown items, pools, factory, callbacks and snap state stay
// behind, so a copy shows nothing until InitListView has run on it. A setting added to the class
// has to be added here too, or copies lose it.
std::shared_ptr<engine::Component> OrvaneListViewTwo::Clone() const {
  auto copy = std::make_shared<OrvaneListViewTwo>();
  // A copy has records of its own.
  for (const std::shared_ptr<OrvaneItemPrefabConfInfo>& info : mItemPrefabDataList->items) {
    copy->mItemPrefabDataList->Add(info ? std::make_shared<OrvaneItemPrefabConfInfo>(*info) : nullptr);
  }
  copy->mArrangeType = mArrangeType;
  copy->mSupportScrollBar = mSupportScrollBar;
  copy->mItemSnapEnable = mItemSnapEnable;
  copy->mViewPortSnapPivot = mViewPortSnapPivot;
  copy->mItemSnapPivot = mItemSnapPivot;
  copy->snapMoveDefaultMaxAbsVec_ = snapMoveDefaultMaxAbsVec_;
  copy->tuning_ = tuning_;
  return copy;
}

// ---- properties

const std::vector<engine::Ref<OrvanelistVItem2>>& OrvaneListViewTwo::GetItemList() {
  PruneDestroyed();
  return shown_;
}

int OrvaneListViewTwo::GetShownItemCount() {
  PruneDestroyed();
  return static_cast<int>(shown_.size());
}

RectTransform& OrvaneListViewTwo::RequireViewport() const {
  RectTransform* viewport = viewport_.Get();
  if (viewport == nullptr) throw engine::NullReferenceError("the list view has no viewport before InitListView");
  return *viewport;
}

float OrvaneListViewTwo::GetViewPortSize() const { return isVertList_ ? GetViewPortHeight() : GetViewPortWidth(); }
float OrvaneListViewTwo::GetViewPortWidth() const { return RequireViewport().GetRect().width; }
float OrvaneListViewTwo::GetViewPortHeight() const { return RequireViewport().GetRect().height; }

// ---- set-up

void OrvaneListViewTwo::InitListView(int itemTotalCount, ItemFactory onGetItemByIndex,
                                     const OrvaneLVInitParam* initParam) {
  // A null initParam leaves the tuning as it is. The values are filled in by position, with new0
  // ahead of recycle1, whereas UpdateListView takes both recycle distances first; a swap of two
  // would still compile.
  if (initParam != nullptr) {
    tuning_ = {initParam->mDistanceForRecycle0, initParam->mDistanceForNew0,   initParam->mDistanceForRecycle1,
               initParam->mDistanceForNew1,     initParam->mSmoothDumpRate,    initParam->mSnapFinishThreshold,
               initParam->mSnapVecThreshold,    initParam->mItemDefaultWithPaddingSize};
  }
  ScrollRect* scroll = GetGameObject()->GetComponent<ScrollRect>();
  if (scroll == nullptr) {
    Console::LogError("ListView Init Failed! ScrollRect component not found!", this);
    return;
  }
  // Recycling has to start further out than making. With 300 and 200, an item that has just come
  // into range can move about 100 units before it is taken away; with equal distances, small
  // scrolls would recycle and remake the same item. The error is only logged, and set-up goes on.
  if (tuning_.recycle0 <= tuning_.new0) {
    Console::LogError("mDistanceForRecycle0 should be bigger than mDistanceForNew0", this);
  }
  if (tuning_.recycle1 <= tuning_.new1) {
    Console::LogError("mDistanceForRecycle1 should be bigger than mDistanceForNew1", this);
  }
  ClearSnapData();
  sizeKeeper_ = std::make_shared<ItemSizeKeeper>(tuning_.defaultSizeWithPadding);
  scrollRect_ = scroll;
  container_ = scroll->GetContent();
  viewport_ = scroll->GetViewRect();
  if (scroll->GetHorizontalScrollbarVisibility() == ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport &&
      scroll->GetHorizontalScrollbar() != nullptr) {
    Console::LogError("ScrollRect.horizontalScrollbarVisibility cannot be set to AutoHideAndExpandViewport", this);
  }
  if (scroll->GetVerticalScrollbarVisibility() == ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport &&
      scroll->GetVerticalScrollbar() != nullptr) {
    Console::LogError("ScrollRect.verticalScrollbarVisibility cannot be set to AutoHideAndExpandViewport", this);
  }
  // Set before ConfigureAnchors, which reads it to choose the axis along which the content keeps
  // its length.
  isVertList_ = mArrangeType == ListArrangement::TopToBottom || mArrangeType == ListArrangement::BottomToTop;
  scroll->SetHorizontal(!isVertList_);
  scroll->SetVertical(isVertList_);
  if (RectTransform* content = container_.Get()) ConfigureAnchors(*content, true);

  for (const std::shared_ptr<ItemPool>& pool : pools_) pool->DestroyAll();
  pools_.clear();
  std::unordered_set<std::string> names;
  // A snapshot: nothing below calls out, but the records stay alive while the pools are built.
  const std::vector<std::shared_ptr<OrvaneItemPrefabConfInfo>> records = mItemPrefabDataList->items;
  for (const std::shared_ptr<OrvaneItemPrefabConfInfo>& record : records) {
    engine::GameObject* prefab = record ? record->mItemPrefab.Get() : nullptr;
    if (prefab == nullptr) {
      Console::LogError("A item prefab is null ", this);
      continue;
    }
    const OrvaneItemPrefabConfInfo& info = *record;
    const std::string& name = prefab->GetName();
    // Pools are looked up by name, so a second template of the same name could not be reached: the
    // first record wins.
    if (names.contains(name)) {
      Console::LogError("A item prefab with name " + name + " has existed!", this);
      continue;
    }
    auto* rect = prefab->GetComponent<RectTransform>();
    if (rect == nullptr) {
      Console::LogError("RectTransform component is not found in the prefab " + name, this);
      continue;
    }
    // The template itself is changed before its pool is built, so that the copies already carry
    // the anchors and the item component.
    ConfigureAnchors(*rect, false);
    prefab->GetOrAddComponent<OrvanelistVItem2>();
    names.insert(name);
    pools_.push_back(std::make_shared<ItemPool>(prefab, info.mPadding, info.mStartPosOffset, info.mInitCreateCount,
                                                container_.Get()));
  }
  factory_ = std::move(onGetItemByIndex);
  missingFactoryLogged_ = false;
  if (initialised_) Console::LogError("InitListView method can be called only once.", this);
  initialised_ = true;
  ++changeEpoch_;
  ResetListView(true);
  ClearSnapData();
  // Called directly, because SetListItemCount returns early when the count equals the stored one.
  // No item is asked for in this method; that is left to the pass of the next Update.
  ApplyCount(itemTotalCount);
  needSnapCheck_ = true;
  SetContentLength();
}

// Items and content hang from the list's leading edge, so a distance along the list is one
// coordinate of the anchored position.
void OrvaneListViewTwo::ConfigureAnchors(RectTransform& rect, bool content) const {
  Vector2 min;
  Vector2 max;
  Vector2 pivot;
  switch (mArrangeType) {
    case ListArrangement::TopToBottom: min = {0, 1}, max = {content ? 1.0f : 0.0f, 1}, pivot = {0, 1}; break;
    case ListArrangement::BottomToTop: min = {0, 0}, max = {content ? 1.0f : 0.0f, 0}, pivot = {0, 0}; break;
    case ListArrangement::LeftToRight: min = {0, content ? 0.0f : 1.0f}, max = {0, 1}, pivot = {0, 1}; break;
    case ListArrangement::RightToLeft: min = {1, content ? 0.0f : 1.0f}, max = {1, 1}, pivot = {1, 1}; break;
  }
  // The size is read before the anchors change, because a RectTransform's size is its anchor span
  // plus its size delta. An item's two anchors end up on one point, so its delta is then its whole
  // size.
  const engine::Rect before = rect.GetRect();
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
  rect.SetPivot(pivot);
  if (content) {
    // Stretched across the axis; the length along it is set by the list.
    rect.SetSizeDelta(isVertList_ ? Vector2{0, before.height} : Vector2{before.width, 0});
  } else {
    rect.SetSizeDelta({before.width, before.height});
  }
}

void OrvaneListViewTwo::ResetListView(bool resetPos) {
  if (resetPos) {
    if (RectTransform* content = container_.Get()) content->SetAnchoredPosition({0, 0});
  }
  needSnapCheck_ = true;
}

void OrvaneListViewTwo::ApplyCount(int count) {
  itemTotalCount_ = count;
  // A negative count stands for a list without a known end, which has no total to size a scroll
  // bar by. This method does not switch mSupportScrollBar on again, so a later positive count
  // still finds it off.
  if (count < 0) mSupportScrollBar = false;
  if (count > kMaxSizedItems && mSupportScrollBar) {
    mSupportScrollBar = false;
    Console::LogWarning("ListView: " + std::to_string(count) + " items are more than the " +
                            std::to_string(kMaxSizedItems) + " whose sizes a scroll bar can keep; SupportScrollBar is off",
                        this);
  }
  if (sizeKeeper_) sizeKeeper_->SetCount(mSupportScrollBar ? count : 0);
}

void OrvaneListViewTwo::SetListItemCount(int itemCount, bool resetPos) {
  if (itemCount == itemTotalCount_) return;
  ++changeEpoch_;
  ClearSnapData();
  ApplyCount(itemCount);
  if (itemCount == 0) {
    RecycleAllShown();
    HideAllReturned();
    SetContentLength();
    return;
  }
  needSnapCheck_ = true;
  PruneDestroyed();
  if (resetPos || shown_.empty()) {
    MovePanelToItemIndex(0, 0);
    return;
  }
  // With items 5 to 12 shown and a new count of 10, item 12 no longer exists, so the list jumps to
  // item 9. With a count of 20 the shown items keep their place and the content length is worked
  // out again.
  if (itemCount > 0 && shown_.back()->GetItemIndex() > itemCount - 1) {
    MovePanelToItemIndex(itemCount - 1, 0);
    return;
  }
  SetContentLength();
  LayoutShownItems();
}

// ---- shown items

void OrvaneListViewTwo::PruneDestroyed() {
  // A destroyed object leaves a dead reference in shown_. Much of the code dereferences entries
  // without a test, so pruning has to come before such a walk.
  std::erase_if(shown_, [](const engine::Ref<OrvanelistVItem2>& ref) {
    OrvanelistVItem2* item = ref.Get();
    return item == nullptr || !engine::IsAlive(item->GetGameObject());
  });
}

OrvanelistVItem2* OrvaneListViewTwo::GetShownItemByItemIndex(int itemIndex) {
  PruneDestroyed();
  if (shown_.empty()) return nullptr;
  const int first = shown_.front()->GetItemIndex();
  if (itemIndex < first || itemIndex > shown_.back()->GetItemIndex()) return nullptr;
  for (const auto& ref : shown_) {
    if (ref->GetItemIndex() == itemIndex) return ref.Get();
  }
  return nullptr;
}

OrvanelistVItem2* OrvaneListViewTwo::GetShownItemNearestItemIndex(int itemIndex) {
  PruneDestroyed();
  if (shown_.empty()) return nullptr;
  if (itemIndex < shown_.front()->GetItemIndex()) return shown_.front().Get();
  if (itemIndex > shown_.back()->GetItemIndex()) return shown_.back().Get();
  return GetShownItemByItemIndex(itemIndex);
}

OrvanelistVItem2* OrvaneListViewTwo::GetShownItemByIndex(int index) {
  PruneDestroyed();
  if (index < 0 || index >= static_cast<int>(shown_.size())) return nullptr;
  return shown_[static_cast<std::size_t>(index)].Get();
}

OrvanelistVItem2* OrvaneListViewTwo::GetShownItemByIndexWithoutCheck(int index) {
  PruneDestroyed();
  if (index < 0 || index >= static_cast<int>(shown_.size())) {
    throw std::out_of_range("OrvaneListViewTwo.GetShownItemByIndexWithoutCheck: the position " + std::to_string(index) +
                            " is out of range (shown items: " + std::to_string(shown_.size()) +
                            "). Index was out of range. Must be non-negative and less than the size of the collection.");
  }
  return shown_[static_cast<std::size_t>(index)].Get();
}

int OrvaneListViewTwo::GetIndexInShownItemList(const OrvanelistVItem2* item) {
  if (item == nullptr) return -1;
  PruneDestroyed();
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    if (shown_[i].Get() == item) return static_cast<int>(i);
  }
  return -1;
}

void OrvaneListViewTwo::DoActionForEachShownItem(const ItemValueAction& action, const bridge::Variant& param) {
  if (!action) return;
  PruneDestroyed();
  // The action may refresh, recycle or destroy items, which would upset a walk over shown_ itself.
  // The copy keeps the walk steady, and an item destroyed on the way is skipped.
  const std::vector<engine::Ref<OrvanelistVItem2>> snapshot = shown_;
  for (const auto& ref : snapshot) {
    if (OrvanelistVItem2* item = ref.Get(); item != nullptr && engine::IsAlive(item->GetGameObject())) {
      action(item, param);
    }
  }
}

// ---- pools

ItemPool* OrvaneListViewTwo::FindPool(std::string_view name) {
  for (const std::shared_ptr<ItemPool>& pool : pools_) {
    if (pool->GetPrefabName() == name) return pool.get();
  }
  return nullptr;
}

// Lets a factory draw an item by template name; null for an unknown name or a template that is
// gone. A reused item gets a new id too, and its position is only neutral here: the list places it
// after the factory has returned it.
OrvanelistVItem2* OrvaneListViewTwo::NewListViewItem(std::string_view itemPrefabName) {
  ItemPool* pool = FindPool(itemPrefabName);
  if (pool == nullptr) return nullptr;
  OrvanelistVItem2* item = pool->Take();
  if (item == nullptr) return nullptr;
  item->SetItemId(itemIdCounter_++);
  engine::Transform* transform = item->GetTransform();
  transform->SetParent(container_.Get(), false);
  transform->SetLocalScale({1, 1, 1});
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalRotation(engine::Quaternion::Identity());
  item->SetParentListView(this);
  return item;
}

void OrvaneListViewTwo::RecycleItem(OrvanelistVItem2* item) {
  if (item == nullptr) return;
  // Return leaves the item visible until HideAllReturned, so a factory call in the same pass can
  // take the same object back without hiding it first. An item whose name has no pool is just
  // hidden.
  if (ItemPool* pool = FindPool(item->GetItemPrefabName().value_or(""))) {
    pool->Return(item);
  } else if (engine::IsAlive(item->GetGameObject())) {
    item->GetGameObject()->SetActive(false);
  }
}

void OrvaneListViewTwo::RecycleAllShown() {
  PruneDestroyed();
  // shown_ is emptied first, so that a call back into the list while items are put away does not
  // find items already recycled.
  const std::vector<engine::Ref<OrvanelistVItem2>> items = std::move(shown_);
  shown_.clear();
  for (const auto& ref : items) RecycleItem(ref.Get());
}

void OrvaneListViewTwo::HideAllReturned() {
  for (const std::shared_ptr<ItemPool>& pool : pools_) pool->HideReturned();
}

std::shared_ptr<OrvaneItemPrefabConfInfo> OrvaneListViewTwo::GetItemPrefabConfData(std::string_view prefabName) {
  for (const std::shared_ptr<OrvaneItemPrefabConfInfo>& info : mItemPrefabDataList->items) {
    engine::GameObject* prefab = info ? info->mItemPrefab.Get() : nullptr;
    if (prefab == nullptr) {
      Console::LogError("A item prefab is null ", this);
      continue;
    }
    if (prefab->GetName() == prefabName) return info;
  }
  return nullptr;
}

void OrvaneListViewTwo::OnItemPrefabChanged(std::string_view prefabName) {
  const std::shared_ptr<OrvaneItemPrefabConfInfo> info = GetItemPrefabConfData(prefabName);
  if (info == nullptr) return;
  auto found = std::find_if(pools_.begin(), pools_.end(),
                            [&](const std::shared_ptr<ItemPool>& pool) { return pool->GetPrefabName() == prefabName; });
  if (found == pools_.end()) return;
  ++changeEpoch_;
  PruneDestroyed();
  std::optional<int> firstIndex;
  Vector3 firstPos;
  if (!shown_.empty()) {
    firstIndex = shown_.front()->GetItemIndex();
    firstPos = shown_.front()->GetCachedRectTransform()->GetAnchoredPosition3D();
  }
  // Recycling comes first because it moves the shown copies of this template into its pool, where
  // the DestroyAll that follows removes them too. It also empties shown_, which is why the first
  // item's index and position were saved above.
  RecycleAllShown();
  (*found)->DestroyAll();
  engine::GameObject* prefab = info->mItemPrefab.Get();
  if (auto* rect = prefab->GetComponent<RectTransform>()) ConfigureAnchors(*rect, false);
  prefab->GetOrAddComponent<OrvanelistVItem2>();
  *found = std::make_shared<ItemPool>(prefab, info->mPadding, info->mStartPosOffset, info->mInitCreateCount,
                                      container_.Get());
  if (firstIndex) RefreshAllShownItemWithFirstIndexAndPos(*firstIndex, firstPos);
}

// ---- the factory

OrvanelistVItem2* OrvaneListViewTwo::AskFactory(int index) {
  if (!factory_) {
    if (!missingFactoryLogged_) {
      missingFactoryLogged_ = true;
      Console::LogError("NullReferenceException: Object reference not set to an instance of an object "
                        "(the list view's item factory is null)",
                        this);
    }
    return nullptr;
  }
  OrvanelistVItem2* item = factory_(this, index);
  // A destroyed item counts as none. For a live one the index is written here, whatever the
  // factory set, since the order of shown_ rests on it, and the pass number keeps Step from
  // recycling the item in the pass that made it.
  if (item == nullptr || !engine::IsAlive(item->GetGameObject())) return nullptr;
  item->SetItemIndex(index);
  item->SetItemCreatedCheckFrameCount(passCount_);
  return item;
}

// ---- geometry: a "lead" is a distance along the list from the content's leading edge

float OrvaneListViewTwo::LeadOf(OrvanelistVItem2& item) {
  // An item at y -60 in a TopToBottom list and one at x 60 in a LeftToRight list both have lead
  // 60. PlaceAt is the inverse and has to flip the sign in the same arrangements.
  const Vector2 p = item.GetCachedRectTransform()->GetAnchoredPosition();
  switch (mArrangeType) {
    case ListArrangement::TopToBottom: return -p.y;
    case ListArrangement::BottomToTop: return p.y;
    case ListArrangement::LeftToRight: return p.x;
    case ListArrangement::RightToLeft: return -p.x;
  }
  return 0;
}

void OrvaneListViewTwo::PlaceAt(OrvanelistVItem2& item, float lead) {
  RectTransform* rect = item.GetCachedRectTransform();
  const float across = item.GetStartPosOffset();
  switch (mArrangeType) {
    case ListArrangement::TopToBottom: rect->SetAnchoredPosition({across, -lead}); break;
    case ListArrangement::BottomToTop: rect->SetAnchoredPosition({across, lead}); break;
    case ListArrangement::LeftToRight: rect->SetAnchoredPosition({lead, across}); break;
    case ListArrangement::RightToLeft: rect->SetAnchoredPosition({-lead, across}); break;
  }
}

float OrvaneListViewTwo::ContentAxisPosition() const {
  RectTransform* content = container_.Get();
  if (content == nullptr) return 0;
  const Vector2 p = content->GetAnchoredPosition();
  return isVertList_ ? p.y : p.x;
}

void OrvaneListViewTwo::SetContentAxisPosition(float position) {
  RectTransform* content = container_.Get();
  if (content == nullptr) return;
  Vector2 p = content->GetAnchoredPosition();
  (isVertList_ ? p.y : p.x) = position;
  content->SetAnchoredPosition(p);
}

// How far the content has scrolled towards later items.
float OrvaneListViewTwo::ContentLead() const {
  return ForwardIsPositive(mArrangeType) ? ContentAxisPosition() : -ContentAxisPosition();
}

void OrvaneListViewTwo::SetContentLead(float lead) {
  SetContentAxisPosition(ForwardIsPositive(mArrangeType) ? lead : -lead);
}

void OrvaneListViewTwo::MeasureItem(OrvanelistVItem2& item) {
  if (mSupportScrollBar && sizeKeeper_) sizeKeeper_->SetSize(item.GetItemIndex(), item.GetItemSizeWithPadding());
}

// With a scroll bar the content is the sum of all sizes. Without one it reaches to the end of the
// last shown item, and one viewport further while more items may follow, at least a viewport.
void OrvaneListViewTwo::SetContentLength() {
  RectTransform* content = container_.Get();
  if (content == nullptr || viewport_.Get() == nullptr) return;
  float length = 0;
  if (mSupportScrollBar && sizeKeeper_) {
    length = sizeKeeper_->GetTotal();
  } else {
    PruneDestroyed();
    const float viewport = GetViewPortSize();
    if (!shown_.empty()) {
      OrvanelistVItem2& last = *shown_.back();
      length = LeadOf(last) + last.GetItemSizeWithPadding();
      // With a viewport of 400, a last item at lead 700 and 50 long gives 750, or 1150 while later
      // items remain. The extra viewport leaves room to scroll on until the final item is shown.
      if (itemTotalCount_ < 0 || last.GetItemIndex() < itemTotalCount_ - 1) length += viewport;
    }
    length = std::max(length, viewport);
  }
  Vector2 size = content->GetSizeDelta();
  (isVertList_ ? size.y : size.x) = length;
  content->SetSizeDelta(size);
}

void OrvaneListViewTwo::LayoutShownItems() {
  PruneDestroyed();
  if (shown_.empty()) return;
  // The first item holds still and the others line up behind it. When it grows from 20 to 50,
  // leads of 100, 120 and 140 become 100, 150 and 170.
  float lead = LeadOf(*shown_.front());
  for (const auto& ref : shown_) {
    PlaceAt(*ref, lead);
    lead += ref->GetItemSizeWithPadding();
  }
}

void OrvaneListViewTwo::OnItemSizeChanged(int itemIndex) {
  OrvanelistVItem2* item = GetShownItemByItemIndex(itemIndex);
  if (item == nullptr) return;
  // The new size has to reach the keeper before SetContentLength reads its total.
  MeasureItem(*item);
  SetContentLength();
  LayoutShownItems();
}

// ---- refreshes and moves

void OrvaneListViewTwo::RefreshItemByItemIndex(int itemIndex) {
  OrvanelistVItem2* old = GetShownItemByItemIndex(itemIndex);
  if (old == nullptr) return;
  ++changeEpoch_;
  // Position and lead are read while the old item is still listed. It is recycled before the
  // factory runs, so a factory that asks for the same template gets this very object back, as the
  // pool hands out the last returned item first.
  const int position = GetIndexInShownItemList(old);
  const int firstIndex = shown_.front()->GetItemIndex();
  const float lead = LeadOf(*old);
  shown_.erase(shown_.begin() + position);
  RecycleItem(old);
  OrvanelistVItem2* fresh = AskFactory(itemIndex);
  if (fresh == nullptr) {
    // Without a replacement the list is rebuilt from the same first index, and the rebuild ends at
    // the first index for which the factory gives nothing.
    RefreshAllShownItemWithFirstIndex(firstIndex);
    HideAllReturned();
    return;
  }
  PruneDestroyed();
  shown_.insert(shown_.begin() + std::min(position, static_cast<int>(shown_.size())), fresh);
  PlaceAt(*fresh, lead);
  OnItemSizeChanged(itemIndex);
  HideAllReturned();
}

void OrvaneListViewTwo::RefreshAllShownItem() {
  PruneDestroyed();
  if (shown_.empty()) return;
  RefreshAllShownItemWithFirstIndex(shown_.front()->GetItemIndex());
}

void OrvaneListViewTwo::RefreshAllShownItemWithFirstIndex(int firstItemIndex) {
  PruneDestroyed();
  if (shown_.empty()) return;
  ++changeEpoch_;
  const unsigned epoch = changeEpoch_;
  const float lead = LeadOf(*shown_.front());
  // As many items are asked for as were shown before, within the count: five from index 10 in a
  // list of 12 give only 10 and 11. Later passes add or remove at the edges.
  const int count = static_cast<int>(shown_.size());
  RecycleAllShown();
  for (int i = 0; i < count; ++i) {
    const int index = firstItemIndex + i;
    if (itemTotalCount_ >= 0 && (index < 0 || index >= itemTotalCount_)) break;
    OrvanelistVItem2* item = AskFactory(index);
    if (item == nullptr) break;
    // A changed epoch means that the factory called a method that changed the list. The item just
    // made goes back to its pool and the rebuild stops.
    if (epoch != changeEpoch_) {
      RecycleItem(item);
      break;
    }
    // Each item goes to the same lead for now; LayoutShownItems below spreads them out behind the
    // first.
    PlaceAt(*item, lead);
    shown_.emplace_back(item);
    MeasureItem(*item);
  }
  SetContentLength();
  LayoutShownItems();
  HideAllReturned();
}

void OrvaneListViewTwo::RefreshAllShownItemWithFirstIndexAndPos(int firstItemIndex, Vector3 pos) {
  ++changeEpoch_;
  const unsigned epoch = changeEpoch_;
  RecycleAllShown();
  OrvanelistVItem2* item = AskFactory(firstItemIndex);
  if (item == nullptr || epoch != changeEpoch_) {
    if (item != nullptr) RecycleItem(item);
    HideAllReturned();
    return;
  }
  RectTransform* rect = item->GetCachedRectTransform();
  rect->SetAnchoredPosition(isVertList_ ? Vector2{item->GetStartPosOffset(), pos.y}
                                        : Vector2{pos.x, item->GetStartPosOffset()});
  shown_.emplace_back(item);
  MeasureItem(*item);
  SetContentLength();
  LayoutShownItems();
  // One item is enough as an anchor: the pass makes its neighbours on both sides as far as the
  // distances reach.
  UpdateListView(tuning_.recycle0, tuning_.recycle1, tuning_.new0, tuning_.new1);
  HideAllReturned();
}

void OrvaneListViewTwo::MovePanelToItemIndex(int itemIndex, float offset) {
  if (ScrollRect* scroll = scrollRect_.Get()) scroll->StopMovement();
  ClearSnapData();
  if (itemTotalCount_ == 0 || (itemIndex < 0 && itemTotalCount_ > 0)) return;
  if (itemTotalCount_ > 0 && itemIndex > itemTotalCount_ - 1) itemIndex = itemTotalCount_ - 1;
  const float viewport = GetViewPortSize();
  // The offset is the gap between the viewport's leading edge and the item. In a viewport of 400,
  // 500 becomes 400 and -10 becomes 0.
  offset = std::clamp(offset, 0.0f, std::max(viewport, 0.0f));
  ++changeEpoch_;
  const unsigned epoch = changeEpoch_;
  RecycleAllShown();
  OrvanelistVItem2* item = AskFactory(itemIndex);
  if (item == nullptr || epoch != changeEpoch_) {
    if (item != nullptr) RecycleItem(item);
    HideAllReturned();
    return;
  }
  // The item must survive the pass below although it was made before it.
  item->SetItemCreatedCheckFrameCount(passCount_ + 1);
  MeasureItem(*item);
  const bool keeper = mSupportScrollBar && sizeKeeper_;
  // With a scroll bar, item 10 behind ten items of 20 has lead 200, and an offset of 30 scrolls
  // the content to 170. Without one, no earlier sizes are kept, so the item is put at the offset
  // itself and the content goes to 0.
  const float lead = keeper ? sizeKeeper_->GetPosition(itemIndex) : offset;
  PlaceAt(*item, lead);
  shown_.emplace_back(item);
  SetContentLength();
  SetContentLead(lead - offset);
  // The wide distances fill one viewport on either side in a single pass, with recycling set 100
  // units further out so that it does not undo this.
  UpdateListView(viewport + 100, viewport + 100, viewport, viewport);
  // The pass may have replaced default sizes by measured ones, so the limit comes from the new
  // total: 1000 in a viewport of 400 allows a scroll of 600. After a nested change the scroll
  // position is left alone.
  if (keeper && epoch == changeEpoch_) {
    // Hold the content inside its bounds when the item is near the end.
    const float maxLead = std::max(0.0f, sizeKeeper_->GetTotal() - viewport);
    SetContentLead(std::clamp(lead - offset, 0.0f, maxLead));
  }
  HideAllReturned();
  needSnapCheck_ = true;
  SnapStep(false, true);
}

// ---- the pass

void OrvaneListViewTwo::Update() {
  if (!initialised_) return;
  // Snapping moves the content first, so the pass after it makes and recycles items for the new
  // position.
  SnapStep(false, false);
  UpdateListView(tuning_.recycle0, tuning_.recycle1, tuning_.new0, tuning_.new1);
}

void OrvaneListViewTwo::UpdateListView(float distanceForRecycle0, float distanceForRecycle1, float distanceForNew0,
                                       float distanceForNew1) {
  if (!initialised_ || container_.Get() == nullptr || viewport_.Get() == nullptr) return;
  // Raised before Step makes an item, since Step tells the items of this pass by their number;
  // MovePanelToItemIndex counts on this when it stamps its item with passCount_ + 1.
  ++passCount_;
  PruneDestroyed();
  const unsigned epoch = changeEpoch_;
  int steps = 0;
  for (;;) {
    // A ceiling for a pass that does not settle, for instance with very many tiny items. The next
    // Update goes on from where this one stopped.
    if (steps >= kMaxStepsPerPass) {
      Console::LogError(std::string(isVertList_ ? "UpdateListView Vertical while loop "
                                                : "UpdateListView  Horizontal while loop ") +
                            std::to_string(kMaxStepsPerPass + 1) + " times! something is wrong!",
                        this);
      break;
    }
    ++steps;
    if (Step(distanceForRecycle0, distanceForRecycle1, distanceForNew0, distanceForNew1) != StepResult::Changed) break;
    if (epoch != changeEpoch_) break;
  }
  if (epoch == changeEpoch_) SetContentLength();
  HideAllReturned();
}

// One change at most: recycle at either edge, else make one item at either edge. Only the edge
// items are looked at, so a pass stays linear in the items it makes.
OrvaneListViewTwo::StepResult OrvaneListViewTwo::Step(float recycle0, float recycle1, float new0, float new1) {
  // The factory can destroy items between two steps. Only dead entries at the ends are dropped
  // here, as Step looks at no others.
  auto dead = [](const engine::Ref<OrvanelistVItem2>& ref) {
    OrvanelistVItem2* item = ref.Get();
    return item == nullptr || !engine::IsAlive(item->GetGameObject());
  };
  while (!shown_.empty() && dead(shown_.front())) shown_.erase(shown_.begin());
  while (!shown_.empty() && dead(shown_.back())) shown_.pop_back();
  const float viewport = GetViewPortSize();
  const float scrolled = ContentLead();
  const unsigned epoch = changeEpoch_;
  // Null has two meanings: the factory gave nothing, or it changed the list, in which case its
  // item is recycled. The code below tells them apart by comparing the epoch again, and the second
  // ends the pass as Interrupted.
  auto take = [&](int index) -> OrvanelistVItem2* {
    OrvanelistVItem2* item = AskFactory(index);
    if (item != nullptr && epoch != changeEpoch_) {
      RecycleItem(item);
      return nullptr;
    }
    return item;
  };

  if (shown_.empty()) {
    if (itemTotalCount_ == 0) return StepResult::Unchanged;
    const bool keeper = mSupportScrollBar && sizeKeeper_ && sizeKeeper_->GetCount() > 0;
    // With items of 20 and the content scrolled by 130, the keeper gives item 6, which spans 120
    // to 140 and is placed at 120. Without sizes the list starts with item 0 at the current scroll
    // position.
    const int index = keeper ? sizeKeeper_->GetIndexAt(scrolled) : 0;
    OrvanelistVItem2* item = take(index);
    if (item == nullptr) return epoch != changeEpoch_ ? StepResult::Interrupted : StepResult::Unchanged;
    PlaceAt(*item, keeper ? sizeKeeper_->GetPosition(index) : scrolled);
    shown_.emplace_back(item);
    MeasureItem(*item);
    return StepResult::Changed;
  }

  OrvanelistVItem2& first = *shown_.front();
  OrvanelistVItem2& last = *shown_.back();
  const float firstStart = LeadOf(first) - scrolled;
  const float lastStart = LeadOf(last) - scrolled;
  // At least one item stays, as new ones are placed against it. With a distance of 300, a first
  // item that starts at -360 and is 50 long ends at -310 and goes; at -340 it ends at -290 and
  // stays. Items of the current pass are exempt, or making and recycling could chase each other.
  if (shown_.size() > 1) {
    if (firstStart + first.GetItemSize() < -recycle0 && first.GetItemCreatedCheckFrameCount() != passCount_) {
      shown_.erase(shown_.begin());
      RecycleItem(&first);
      return StepResult::Changed;
    }
    if (lastStart > viewport + recycle1 && last.GetItemCreatedCheckFrameCount() != passCount_) {
      shown_.pop_back();
      RecycleItem(&last);
      return StepResult::Changed;
    }
  }
  // An edge item without length would never cover the distance: nothing is made beyond it.
  auto flat = [&](OrvanelistVItem2& item) {
    if (item.GetItemSizeWithPadding() > 0) return false;
    if (!zeroSizeLogged_) {
      zeroSizeLogged_ = true;
      Console::LogError("An item of the list view has a size with padding of 0 or less: no item is made beyond it",
                        this);
    }
    return true;
  };
  // With a distance of 200, a first item starting at -150 leaves room for one before it. Repeated
  // steps go on until the start reaches -200 or item 0 is shown; a list without a known end goes
  // on into negative indices.
  if (firstStart > -new0 && !flat(first)) {
    const int index = first.GetItemIndex() - 1;
    if (index >= 0 || itemTotalCount_ < 0) {
      // Read before take, because the factory may destroy the item behind first.
      const float firstLead = LeadOf(first);
      if (OrvanelistVItem2* item = take(index)) {
        PlaceAt(*item, firstLead - item->GetItemSizeWithPadding());
        shown_.insert(shown_.begin(), item);
        MeasureItem(*item);
        return StepResult::Changed;
      }
      if (epoch != changeEpoch_) return StepResult::Interrupted;
    }
  }
  while (!shown_.empty() && dead(shown_.back())) shown_.pop_back();
  if (shown_.empty()) return StepResult::Changed;
  // Looked up again, since the factory call above may have had the former last item destroyed.
  OrvanelistVItem2& tail = *shown_.back();
  const float tailEnd = LeadOf(tail) + tail.GetItemSizeWithPadding() - scrolled;
  if (tailEnd < viewport + new1 && !flat(tail)) {
    const int index = tail.GetItemIndex() + 1;
    if (itemTotalCount_ < 0 || index < itemTotalCount_) {
      // Adding the scroll turns the end back into a lead: an end at 350 with the content scrolled
      // by 300 puts the new item at 650.
      const float tailLead = tailEnd + scrolled;
      if (OrvanelistVItem2* item = take(index)) {
        PlaceAt(*item, tailLead);
        shown_.emplace_back(item);
        MeasureItem(*item);
        return StepResult::Changed;
      }
      if (epoch != changeEpoch_) return StepResult::Interrupted;
    }
  }
  return StepResult::Unchanged;
}

// ---- drags

void OrvaneListViewTwo::OnBeginDrag(PointerEventData* eventData) {
  if (eventData == nullptr) throw engine::NullReferenceError("the pointer event is null");
  if (eventData->button != PointerButton::Left) return;
  isDraging_ = true;
  pointerData_ = *eventData;
  // Drops a snap in progress, so that its target is not taken up again after the release.
  ClearSnapData();
  if (mOnBeginDragAction) mOnBeginDragAction();
}

void OrvaneListViewTwo::OnEndDrag(PointerEventData* eventData) {
  if (eventData == nullptr) throw engine::NullReferenceError("the pointer event is null");
  if (eventData->button != PointerButton::Left) return;
  pointerData_.reset();
  // Cleared before the script's callback, so that a snap step run from there is not held back by
  // the drag check.
  isDraging_ = false;
  if (mOnEndDragAction) mOnEndDragAction();
  ForceSnapUpdateCheck();
}

void OrvaneListViewTwo::OnDrag(PointerEventData* eventData) {
  if (eventData == nullptr) throw engine::NullReferenceError("the pointer event is null");
  if (eventData->button != PointerButton::Left) return;
  pointerData_ = *eventData;
  if (mOnDragingAction) mOnDragingAction();
}

// ---- snapping

Vector3 OrvaneListViewTwo::GetItemCornerPosInViewPort(OrvanelistVItem2* item, ItemCorner corner) {
  if (item == nullptr) throw engine::NullReferenceError("the list item is null");
  const std::array<Vector3, 4> corners = item->GetCachedRectTransform()->GetWorldCorners();
  // The enum value is the array index, so ItemCorner has to keep the order in which
  // GetWorldCorners lists the corners.
  return RequireViewport().InverseTransformPoint(corners[static_cast<std::size_t>(corner)]);
}

void OrvaneListViewTwo::UpdateAllShownItemSnapData() {
  if (!mItemSnapEnable) return;
  PruneDestroyed();
  if (shown_.empty() || viewport_.Get() == nullptr) return;
  const engine::Rect view = viewport_->GetRect();
  // Pivot 0 is the lower or left edge, 1 the upper or right. For a view from -400 to 0 and a pivot
  // of 0.5 the snap point is -200; an item from -260 to -160 with pivot 0.5 sits at -210 and gets
  // the distance -10.
  const float viewPoint = isVertList_ ? view.y + view.height * mViewPortSnapPivot.y
                                      : view.x + view.width * mViewPortSnapPivot.x;
  for (const auto& ref : shown_) {
    const Vector3 min = GetItemCornerPosInViewPort(ref.Get(), ItemCorner::LeftBottom);
    const Vector3 max = GetItemCornerPosInViewPort(ref.Get(), ItemCorner::RightTop);
    const float itemPoint = isVertList_ ? min.y + (max.y - min.y) * mItemSnapPivot.y
                                        : min.x + (max.x - min.x) * mItemSnapPivot.x;
    ref->SetDistanceWithViewPortSnapCenter(itemPoint - viewPoint);
  }
}

void OrvaneListViewTwo::ClearSnapData() {
  snapTargetIndex_ = -1;
  snapVelocity_ = 0;
}

void OrvaneListViewTwo::SetSnapTargetItemIndex(int itemIndex, float moveMaxAbsVec) {
  // Only the goal is set here; SnapStep moves the content on later calls. A positive count clamps
  // the index, and a speed of 0 or less picks the default.
  if (itemTotalCount_ > 0) itemIndex = std::clamp(itemIndex, 0, itemTotalCount_ - 1);
  if (ScrollRect* scroll = scrollRect_.Get()) scroll->StopMovement();
  snapTargetIndex_ = itemIndex;
  snapMaxSpeed_ = moveMaxAbsVec > 0 ? moveMaxAbsVec : snapMoveDefaultMaxAbsVec_;
  snapVelocity_ = 0;
}

void OrvaneListViewTwo::FinishSnapImmediately() {
  if (!mItemSnapEnable) return;
  SnapStep(true, false);
}

float OrvaneListViewTwo::ScrollSpeed() const {
  ScrollRect* scroll = scrollRect_.Get();
  if (scroll == nullptr) return 0;
  const Vector2 velocity = scroll->GetVelocity();
  return std::fabs(isVertList_ ? velocity.y : velocity.x);
}

void OrvaneListViewTwo::SnapStep(bool immediate, bool announceNearest) {
  if (!mItemSnapEnable || !initialised_ || container_.Get() == nullptr) return;
  const float contentLength = isVertList_ ? container_->GetRect().height : container_->GetRect().width;
  // Content that fits the viewport has nowhere to scroll, so no snap starts and no nearest item is
  // reported.
  if (contentLength <= GetViewPortSize()) return;
  UpdateAllShownItemSnapData();
  PruneDestroyed();
  OrvanelistVItem2* nearest = nullptr;
  for (const auto& ref : shown_) {
    if (nearest == nullptr ||
        std::fabs(ref->GetDistanceWithViewPortSnapCenter()) < std::fabs(nearest->GetDistanceWithViewPortSnapCenter())) {
      nearest = ref.Get();
    }
  }
  // Also reported during a drag, as the drag check comes after. announceNearest repeats the report
  // for an unchanged index.
  if (nearest != nullptr && (announceNearest || nearest->GetItemIndex() != curSnapNearestItemIndex_)) {
    curSnapNearestItemIndex_ = nearest->GetItemIndex();
    if (mOnSnapNearestChanged) mOnSnapNearestChanged(this, nearest);
  }
  if (isDraging_) return;
  if (snapTargetIndex_ < 0) {
    // Without a target, a pending check waits until the scroll has slowed to the threshold: with
    // 145, a speed of 300 waits and 100 starts a snap to the nearest item. Clearing needSnapCheck_
    // lets one check start one snap.
    if (!needSnapCheck_ || nearest == nullptr || ScrollSpeed() > tuning_.snapVecThreshold) return;
    needSnapCheck_ = false;
    SetSnapTargetItemIndex(nearest->GetItemIndex(), -1);
  }
  // Leftover scroll speed would pull against the position set below.
  if (ScrollRect* scroll = scrollRect_.Get()) scroll->StopMovement();
  OrvanelistVItem2* target = GetShownItemByItemIndex(snapTargetIndex_);
  const float position = ContentAxisPosition();
  if (target == nullptr) {
    // Not shown yet: head for it at the capped speed; the passes bring it in.
    PruneDestroyed();
    if (shown_.empty()) return;
    const bool later = snapTargetIndex_ > shown_.back()->GetItemIndex();
    // A speed of 2000 and a frame of 0.02 seconds give a step of 40 units.
    const float step = snapMaxSpeed_ * engine::Time::GetDeltaTime();
    SetContentLead(ContentLead() + (later ? step : -step));
    return;
  }
  // The item moves with the content, so subtracting its distance brings it onto the snap point:
  // position 100 and distance -10 give 110. Both values lie on the same axis, so no sign depends
  // on the arrangement.
  const float goal = position - target->GetDistanceWithViewPortSnapCenter();
  float moved = goal;
  if (!immediate) {
    // snapVelocity_ is updated by the call and carries the speed over to the next step.
    moved = engine::Mathf::SmoothDamp(position, goal, snapVelocity_, tuning_.smoothTime, engine::Time::GetDeltaTime(),
                                      snapMaxSpeed_);
  }
  // Close enough: the content is put exactly on the goal and the distances are worked out once
  // more. The target is cleared before the callback, so that a new one set there is not wiped.
  if (std::fabs(goal - moved) < tuning_.snapFinishThreshold) {
    SetContentAxisPosition(goal);
    UpdateAllShownItemSnapData();
    ClearSnapData();
    if (mOnSnapItemFinished) mOnSnapItemFinished(this, target);
    return;
  }
  SetContentAxisPosition(moved);
}

}  // namespace RecycleScrollView
