#include "ui/lists/ListViewItemFader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace club {

float ListViewItemFader::FadeAt(float distanceFromSnap) const {
  const float share = std::fabs(distanceFromSnap) / distance;
  // 0 / 0 (an item on the snap point with a fade distance of 0) and a NaN distance draw the item in full
  // rather than handing NaN to its alpha and scale.
  if (std::isnan(share)) return 1.0f;
  return std::clamp(1 - share, kLeast, 1.0f);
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
    const float fade = FadeAt(item->GetDistanceWithViewPortSnapCenter());
    if (auto* group = first->GetGameObject()->GetComponent<engine::UI::CanvasGroup>()) group->SetAlpha(fade);
    first->SetLocalScale({fade, fade, 1});
  }
}

}  // namespace club
