/*
 * Computes a list item's edges and its length along the scroll axis from its rectangle transform
 * and the parent list's arrangement. The edge getters read the position live, so a moved or
 * resized item needs no notification here. A parent must be set first, or the edge and size
 * getters throw.
 */
#include "platform/listview/OrvanelistVItem2.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/listview/OrvaneListViewTwo.h"

namespace RecycleScrollView {

OrvaneListViewTwo* OrvanelistVItem2::GetParentListView() const { return parent_.Get(); }

void OrvanelistVItem2::SetParentListView(OrvaneListViewTwo* list) { parent_ = list; }

void OrvanelistVItem2::RemapReferences(const engine::CloneMap& map) {
  // Dropped rather than remapped: the next GetCachedRectTransform call looks the rectangle up on
  // this item's own object.
  cachedRect_.Reset();
  parent_ = map.Remap(parent_);
}

engine::RectTransform* OrvanelistVItem2::GetCachedRectTransform() {
  if (engine::RectTransform* rect = cachedRect_.Get()) return rect;
  engine::GameObject* object = GetGameObject();
  engine::RectTransform* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
  // Thrown before the cache is written, so a later call searches again.
  if (rect == nullptr) throw engine::NullReferenceError("the list item has no rectangle transform");
  cachedRect_ = rect;
  return rect;
}

OrvaneListViewTwo& OrvanelistVItem2::RequireParent() const {
  OrvaneListViewTwo* list = parent_.Get();
  if (list == nullptr) throw engine::NullReferenceError("the list item has no parent list view");
  return *list;
}

float OrvanelistVItem2::GetTopY() {
  switch (RequireParent().GetArrangeType()) {
    case ListArrangement::TopToBottom: return GetCachedRectTransform()->GetAnchoredPosition().y;
    case ListArrangement::BottomToTop:
      // The anchored position is the bottom edge in this arrangement: y 100 with height 40 gives a
      // top of 140.
      return GetCachedRectTransform()->GetAnchoredPosition().y + GetCachedRectTransform()->GetRect().height;
    default: return 0;
  }
}

float OrvanelistVItem2::GetBottomY() {
  switch (RequireParent().GetArrangeType()) {
    case ListArrangement::TopToBottom:
      // Here the position is the top edge, so y -120 with height 50 gives -170.
      return GetCachedRectTransform()->GetAnchoredPosition().y - GetCachedRectTransform()->GetRect().height;
    case ListArrangement::BottomToTop: return GetCachedRectTransform()->GetAnchoredPosition().y;
    default: return 0;
  }
}

float OrvanelistVItem2::GetLeftX() {
  switch (RequireParent().GetArrangeType()) {
    case ListArrangement::LeftToRight: return GetCachedRectTransform()->GetAnchoredPosition().x;
    case ListArrangement::RightToLeft:
      return GetCachedRectTransform()->GetAnchoredPosition().x - GetCachedRectTransform()->GetRect().width;
    // Vertical arrangements yield 0, which callers cannot tell from a real edge at 0.
    default: return 0;
  }
}

float OrvanelistVItem2::GetRightX() {
  switch (RequireParent().GetArrangeType()) {
    case ListArrangement::LeftToRight:
      return GetCachedRectTransform()->GetAnchoredPosition().x + GetCachedRectTransform()->GetRect().width;
    case ListArrangement::RightToLeft: return GetCachedRectTransform()->GetAnchoredPosition().x;
    default: return 0;
  }
}

float OrvanelistVItem2::GetItemSize() {
  const engine::Rect rect = GetCachedRectTransform()->GetRect();
  // Follows the list's stored vertical flag, not the arrangement the edge getters switch on;
  // SetArrangeType changes only the latter.
  return RequireParent().GetIsVertList() ? rect.height : rect.width;
}

}  // namespace RecycleScrollView
