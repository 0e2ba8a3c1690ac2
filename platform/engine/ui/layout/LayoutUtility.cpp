/*
 * Combines what the enabled components of an object say about its size into one minimum, preferred
 * and flexible size per axis. GetSizes offers each component's values to three independent Picks,
 * so the three results may come from different components. The single-size getters are shorthands
 * over it, and IgnoresLayout answers separately whether a group should skip the object.
 */
#include "platform/engine/ui/layout/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/text/Text.h"

namespace engine::UI {
namespace {

// Per property the highest priority wins, the largest value among equals; negatives abstain.
struct Pick {
  float value;
  int priority = INT_MIN;
  // With 50 at priority 0 and 30 at priority 1 the result is 30, since priority beats size. With
  // -1 at priority 1 the 50 stays. The order in which components are offered does not matter.
  void Consider(int p, float v) {
    if (p < priority || v < 0) return;
    if (p > priority) {
      value = v;
      priority = p;
    } else if (v > value) {
      value = v;
    }
  }
};

}  // namespace

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rect, int axis) {
  // Starting at 0 means that a size nobody gives comes out as 0, not as -1.
  Pick min{0};
  Pick preferred{0};
  Pick flexible{0};
  GameObject* object = rect.GetGameObject();
  if (object == nullptr) return {};
  for (Component* component : object->GetComponents<Component>()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (behaviour == nullptr || !behaviour->IsEnabled()) continue;
    // Tested first, so a component that offers layout sizes itself counts once, at its own
    // priority.
    if (auto* element = dynamic_cast<ILayoutElement*>(component)) {
      const int priority = element->GetLayoutPriority();
      min.Consider(priority, axis == 0 ? element->GetMinWidth() : element->GetMinHeight());
      preferred.Consider(priority, axis == 0 ? element->GetPreferredWidth() : element->GetPreferredHeight());
      flexible.Consider(priority, axis == 0 ? element->GetFlexibleWidth() : element->GetFlexibleHeight());
    } else if (auto* text = dynamic_cast<Text*>(component)) {
      // Texts and images count at priority 0 with no minimum or flexible size.
      min.Consider(0, 0);
      preferred.Consider(0, axis == 0 ? text->GetPreferredWidth() : text->GetPreferredHeight());
    } else if (auto* image = dynamic_cast<Image*>(component)) {
      min.Consider(0, 0);
      preferred.Consider(0, axis == 0 ? image->GetPreferredWidth() : image->GetPreferredHeight());
    }
  }
  // Minimum and preferred are picked separately and can contradict each other: a minimum of 80
  // with a preferred size of 50 yields a preferred size of 80.
  return {min.value, std::max(min.value, preferred.value), flexible.value};
}

// Computes all three sizes and drops two; a caller that needs several should call GetSizes once.
float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return GetSizes(rect, axis).min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  return GetSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return GetSizes(rect, axis).flexible;
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  GameObject* object = rect.GetGameObject();
  if (object == nullptr) return false;
  for (LayoutElement* element : object->GetComponents<LayoutElement>()) {
    // One such element is enough when the object carries several.
    if (element->IsActiveAndEnabled() && element->GetIgnoreLayout()) return true;
  }
  return false;
}

}  // namespace engine::UI
