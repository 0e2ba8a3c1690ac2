/*
 * Works out which part of the screen a graphic may show in, by intersecting the screen bounds of
 * the enabled masks on it and its ancestors. The result is recomputed on every call from the
 * current hierarchy and camera. A separate query tells whether a mask hides the graphic it sits
 * on.
 */
#include "platform/engine/ui/Clipping.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/MaskableGraphic.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine::UI {
namespace {

// The box is axis-aligned, so a rotated mask clips to more than its own shape: a 100x100 square
// turned by 45 degrees gives a box about 141 wide.
Rect ScreenBounds(const RectTransform& rect, const ScreenCamera* camera) {
  const auto corners = RectTransformUtility::ScreenCorners(rect, camera);
  float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
  for (const Vector2& c : corners) {
    xMin = std::min(xMin, c.x);
    xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y);
    yMax = std::max(yMax, c.y);
  }
  return Rect::MinMax(xMin, yMin, xMax, yMax);
}

bool AnyMaskOn(const GameObject* object, bool includeGraphicMasks) {
  for (const RectMask2D* mask : object->GetComponents<RectMask2D>()) {
    if (mask->IsEnabled()) return true;
  }
  if (includeGraphicMasks) {
    for (const Mask* mask : object->GetComponents<Mask>()) {
      if (mask->MaskEnabled()) return true;
    }
  }
  return false;
}

}  // namespace

bool Clipping::ScreenClipRect(const Graphic& graphic, const ScreenCamera* camera, Rect& clip) {
  // Only a maskable graphic with its switch off escapes clipping; graphics of other types are
  // still clipped.
  if (const auto* maskable = dynamic_cast<const MaskableGraphic*>(&graphic);
      maskable && !maskable->GetMaskable()) {
    return false;
  }
  bool clipped = false;
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  for (const GameObject* at = graphic.GetGameObject(); at != nullptr; at = at->GetParent()) {
    // A Mask clips what is below it, not its own graphic.
    if (!AnyMaskOn(at, at != graphic.GetGameObject())) continue;
    const auto* rect = dynamic_cast<const RectTransform*>(at->GetTransform());
    if (rect == nullptr) continue;
    const Rect bounds = ScreenBounds(*rect, camera);
    if (!clipped) {
      // The first mask sets the bounds outright, because intersecting with the zero starting
      // values would give a wrong area.
      xMin = bounds.XMin(), yMin = bounds.YMin(), xMax = bounds.XMax(), yMax = bounds.YMax();
      clipped = true;
    } else {
      xMin = std::max(xMin, bounds.XMin());
      yMin = std::max(yMin, bounds.YMin());
      xMax = std::min(xMax, bounds.XMax());
      yMax = std::min(yMax, bounds.YMax());
    }
  }
  // Masks that do not overlap give an empty rect instead of a negative size: 0..100 and 150..200
  // leave a minimum of 150 and a maximum of 100, which is raised to 150. Without a mask, clip is
  // left untouched, so callers must check the result first.
  if (clipped) clip = Rect::MinMax(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
  return clipped;
}

bool Clipping::IsVisibleAt(const Graphic& graphic, Vector2 screenPoint, const ScreenCamera* camera) {
  Rect clip;
  // The order matters: clip is read only after ScreenClipRect has returned true and filled it.
  return !ScreenClipRect(graphic, camera, clip) || clip.Contains(screenPoint);
}

bool Clipping::IsHiddenMaskGraphic(const Graphic& graphic) {
  const GameObject* object = graphic.GetGameObject();
  if (object == nullptr) return false;
  for (const Mask* mask : object->GetComponents<Mask>()) {
    // One enabled mask with its graphic switched off is enough to hide it, whatever other masks on
    // the object say.
    if (mask->MaskEnabled() && !mask->GetShowMaskGraphic()) return true;
  }
  return false;
}

}  // namespace engine::UI
