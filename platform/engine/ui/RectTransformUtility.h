#pragma once

#include <array>

#include "platform/engine/RectTransform.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace engine::UI {

// Conversions between screen points (pixels, lower-left origin) and UI rectangles. A null camera
// means a canvas drawn as a screen overlay, where world x and y are screen pixels.
class RectTransformUtility {
 public:
  static Vector2 WorldToScreenPoint(const ScreenCamera* camera, const Vector3& worldPoint);
  // Where the ray through the screen point meets the rectangle's plane; false when it runs
  // parallel to the plane (or meets it behind the camera).
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                 const ScreenCamera* camera, Vector3& worldPoint);
  // The same point in the rectangle's local space (measured from its pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                 const ScreenCamera* camera, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                           const ScreenCamera* camera);
  // The rectangle's world corners in screen pixels: left-bottom, left-top, right-top, right-bottom.
  static std::array<Vector2, 4> ScreenCorners(const RectTransform& rect, const ScreenCamera* camera);
};

}  // namespace engine::UI
