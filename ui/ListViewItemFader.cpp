/*
 * Fades and shrinks the first child of shown list items by their distance from the viewport's snap
 * centre. LateUpdate has the list refresh its snap data first, because the distances that FadeAt
 * turns into a factor are read from the items afterwards.
 */
#include "ui/ListViewItemFader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace club {

// Falls linearly on both sides of the centre: with distance 400, an offset of -100 gives 0.75,
// unless kLeast is higher.
float ListViewItemFader::FadeAt(float distanceFromSnap) const {
  return std::clamp(1 - std::fabs(distanceFromSnap) / distance, kLeast, 1.0f);
}

void ListViewItemFader::LateUpdate() {
  RecycleScrollView::OrvaneListViewTwo* list = mOrvaneListView.Get();
  if (list == nullptr) return;
  list->UpdateAllShownItemSnapData();
  const int shown = list->GetShownItemCount();
  for (int i = 0; i < shown; ++i) {
    RecycleScrollView::OrvanelistVItem2* item = list->GetShownItemByIndex(i);
    if (item == nullptr) continue;
    engine::Transform* transform = item->GetTransform();
    if (transform->GetChildCount() == 0) continue;
    engine::Transform* first = transform->GetChild(0);
    auto* group = first->GetGameObject()->GetComponent<engine::UI::CanvasGroup>();
    if (group == nullptr) continue;
    const float fade = FadeAt(item->GetDistanceWithViewPortSnapCenter());
    group->SetAlpha(fade);
    first->SetLocalScale({fade, fade, 1});
  }
}

}  // namespace club
