/*
 * Maps points between screen, world and a rectangle's plane. Hit tests build on each other: a
 * screen point becomes a ray, the ray meets the plane, the world point becomes local, and the
 * local point is compared with the rectangle. A failure at one step is passed up as false.
 */
#include "platform/engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine::UI {

Vector2 RectTransformUtility::WorldToScreenPoint(const ScreenCamera* camera, const Vector3& worldPoint) {
  if (camera == nullptr) return worldPoint.XY();
  return camera->WorldToScreenPoint(worldPoint).XY();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const ScreenCamera* camera,
                                                              Vector3& worldPoint) {
  Vector3 origin;
  Vector3 direction;
  if (camera == nullptr) {
    // An overlay has no eye point, so the ray starts at an arbitrary depth and runs straight along
    // z.
    origin = Vector3(screenPoint, -1000.0f);
    direction = Vector3::Forward();
  } else {
    origin = camera->ScreenToWorldPoint(Vector3(screenPoint, 0.0f));
    // The difference between depths 0 and 1 gives a direction that also fits perspective; it need
    // not have unit length, since t scales with it.
    direction = camera->ScreenToWorldPoint(Vector3(screenPoint, 1.0f)) - origin;
  }
  const Vector3 normal = rect.GetRotation() * Vector3(0, 0, -1);
  const Vector3 planePoint = rect.GetPosition();
  const float along = Vector3::Dot(direction, normal);
  // A ray parallel to the plane would divide by almost zero below. The output point is left
  // untouched on failure.
  if (std::fabs(along) < 1e-12f) return false;
  const float t = Vector3::Dot(planePoint - origin, normal) / along;
  // Only a camera ray has a behind; an overlay hit with negative t counts, because its start depth
  // is arbitrary.
  if (camera != nullptr && t < 0) return false;
  worldPoint = origin + direction * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const ScreenCamera* camera,
                                                              Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  return rect.WorldToLocalPoint(world, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const ScreenCamera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  // Testing in local space makes this work for rotated and scaled rectangles as well.
  return rect.GetRect().Contains(local);
}

std::array<Vector2, 4> RectTransformUtility::ScreenCorners(const RectTransform& rect,
                                                           const ScreenCamera* camera) {
  // The corner order comes from GetWorldCorners and is kept.
  const std::array<Vector3, 4> world = rect.GetWorldCorners();
  std::array<Vector2, 4> screen;
  for (std::size_t i = 0; i < 4; ++i) screen[i] = WorldToScreenPoint(camera, world[i]);
  return screen;
}

}  // namespace engine::UI
