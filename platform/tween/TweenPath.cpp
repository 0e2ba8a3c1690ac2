/*
 * Builds the component's path tween from its current settings, either at Start or whenever
 * CreateTween is called.
 */
#include "platform/tween/TweenPath.h"

#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"

namespace tween {

bool TweenPath::SetWaypoint(int index, Vector3 position) {
  if (index < 0 || index >= GetWaypointCount()) return false;
  waypoints_[static_cast<std::size_t>(index)] = position;
  return true;
}

void TweenPath::CreateTween() {
  // Killed first, so that two tweens do not drive the same transform.
  if (tween) tween->Kill();
  tween = DOPath(GetTransform(), waypoints_, duration, pathType, resolution);
}

void TweenPath::Start() {
  if (autoPlay && !waypoints_.empty()) CreateTween();
}

}  // namespace tween
