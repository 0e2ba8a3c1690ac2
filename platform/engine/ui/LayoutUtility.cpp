/*
 * Works out the minimum, preferred and flexible size of an object along one axis by asking its
 * active components. The public getters share LayoutProperty, which lets the highest priority win
 * and settles ties by the larger value. Axis 0 means width; other values mean height.
 */
#include "platform/engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/Text.h"

namespace engine::UI {
namespace {

enum class Property { Min, Preferred, Flexible };

float Read(const ILayoutElement& element, Property property, int axis) {
  switch (property) {
    case Property::Min:
      return axis == 0 ? element.GetMinWidth() : element.GetMinHeight();
    case Property::Preferred:
      return axis == 0 ? element.GetPreferredWidth() : element.GetPreferredHeight();
    case Property::Flexible:
      return axis == 0 ? element.GetFlexibleWidth() : element.GetFlexibleHeight();
  }
  return -1;
}

// A size of 0 is an answer, while a negative one is skipped, so a lower priority can still supply
// the value. With an image preferring 80 at priority 0 and a layout element at priority 1, an
// element value of -1 leaves 80, but 50 wins although it is smaller.
float LayoutProperty(const RectTransform& rect, Property property, int axis, float fallback) {
  GameObject* object = rect.GetGameObject();
  if (object == nullptr) return fallback;
  float result = fallback;
  // Starts at the lowest int so that the first usable value replaces the fallback, even from a
  // negative priority.
  int bestPriority = INT_MIN;
  auto consider = [&](int priority, float value) {
    if (priority < bestPriority || value < 0) return;
    if (priority > bestPriority) {
      result = value;
      bestPriority = priority;
    } else if (value > result) {
      result = value;
    }
  };
  for (Component* component : object->GetComponents<Component>()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
    // Tested first, so a component implementing the layout interface is read through it, with its
    // own priority, and never reaches the text and image branches.
    if (auto* element = dynamic_cast<ILayoutElement*>(component)) {
      consider(element->GetLayoutPriority(), Read(*element, property, axis));
    } else if (auto* text = dynamic_cast<Text*>(component)) {
      // Texts and images count at priority 0 with no minimum or flexible size.
      if (property == Property::Min) consider(0, 0);
      if (property == Property::Preferred)
        consider(0, axis == 0 ? text->GetPreferredWidth() : text->GetPreferredHeight());
    } else if (auto* image = dynamic_cast<Image*>(component)) {
      // The zero can displace a minimum from a negative priority, but at priority 0 a larger one
      // stays.
      if (property == Property::Min) consider(0, 0);
      if (property == Property::Preferred)
        consider(0, axis == 0 ? image->GetPreferredWidth() : image->GetPreferredHeight());
    }
  }
  return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, Property::Min, axis, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  // Keeps the preferred size from falling below the minimum: a minimum of 100 and a preferred size
  // of 60 give 100.
  return std::max(LayoutProperty(rect, Property::Min, axis, 0),
                  LayoutProperty(rect, Property::Preferred, axis, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return LayoutProperty(rect, Property::Flexible, axis, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  GameObject* object = rect.GetGameObject();
  if (object == nullptr) return false;
  for (LayoutElement* element : object->GetComponents<LayoutElement>()) {
    // One active element asking to be ignored is enough, whatever its priority.
    if (element->IsActiveAndEnabled() && element->GetIgnoreLayout()) return true;
  }
  return false;
}

}  // namespace engine::UI
