#pragma once

#include "platform/engine/RectTransform.h"

namespace engine::UI {

// The layout sizes of an object, combined over its layout elements (groups, layout elements, texts
// and images): per property the highest priority that gives a value of 0 or more wins, the largest
// value among equals.
struct LayoutSizes {
  float min = 0;
  float preferred = 0;  // at least min
  float flexible = 0;
};

class LayoutUtility {
 public:
  // All three sizes in one look at the object's components.
  static LayoutSizes GetSizes(const RectTransform& rect, int axis);
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  // True when an enabled layout element on the object asks to be left out.
  static bool IgnoresLayout(const RectTransform& rect);
};

// Vector2 by axis index (0 = x, 1 = y).
inline float AxisOf(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
inline void SetAxis(Vector2& v, int axis, float value) {
  (axis == 0 ? v.x : v.y) = value;
}

}  // namespace engine::UI
