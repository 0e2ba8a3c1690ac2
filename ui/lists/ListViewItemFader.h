#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/listview/OrvaneListViewTwo.h"

namespace club {

// Fades and shrinks the shown items of a recycling list view by their distance from its snap
// point: each item's first child gets alpha and scale 1 − |distance| / `distance`, held between
// 0.4 and 1. A first child without a group-alpha component is only scaled; an item without a first
// child is left alone.
class ListViewItemFader : public engine::MonoBehaviour {
 public:
  static constexpr float kLeast = 0.4f;

  engine::Ref<RecycleScrollView::OrvaneListViewTwo> mOrvaneListView;
  float distance = 1080;

  // The fade of an item that far from the snap point.
  float FadeAt(float distanceFromSnap) const;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { mOrvaneListView = map.Remap(mOrvaneListView); }

 protected:
  void LateUpdate() override;
};

}  // namespace club
