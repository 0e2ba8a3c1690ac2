#pragma once

#include "platform/engine/math/Rect.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace engine::UI {

class Graphic;

// What masks leave of a graphic on screen: the intersection of the screen rectangles of every
// enabled RectMask2D on its object or above and every enabled Mask above it. Rotated masks clip
// by their screen bounding box.
class Clipping {
 public:
  // False when no mask applies; otherwise `clip` is the visible screen rectangle (maybe empty).
  static bool ScreenClipRect(const Graphic& graphic, const ScreenCamera* camera, Rect& clip);
  static bool IsVisibleAt(const Graphic& graphic, Vector2 screenPoint, const ScreenCamera* camera);
  // A mask's own graphic that it hides (show mask graphic off).
  static bool IsHiddenMaskGraphic(const Graphic& graphic);
};

}  // namespace engine::UI
