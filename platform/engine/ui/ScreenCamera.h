#pragma once

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector.h"

namespace engine::UI {

// What the UI needs of a camera: the projection between world space and screen pixels (lower-left
// origin; z of a screen point is the distance along the view direction). The engine's camera
// component implements it; a canvas drawn by a camera and the conversions below take one.
class ScreenCamera {
 public:
  virtual ~ScreenCamera() = default;
  virtual Vector3 WorldToScreenPoint(const Vector3& worldPoint) const = 0;
  virtual Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const = 0;
  // The camera's world rotation (a canvas drawn by it faces it).
  virtual Quaternion GetViewRotation() const = 0;
};

}  // namespace engine::UI
