/*
 * Copies the positions of the markers into the neighbouring tween path once, in Awake, so a marker
 * moved later does not change the path.
 */
#include "ui/motion/PathWaypointSync.h"

#include <fmt/format.h>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenPath.h"

namespace club {

void PathWaypointSync::Awake() {
  tween::TweenPath* path = GetComponent<tween::TweenPath>();
  if (path == nullptr) {
    // A missing path is reported only when markers were assigned; with none there is nothing to
    // place.
    if (!tranPoints.empty()) engine::Console::LogWarning("PathWaypointSync: no path component to place the markers in", this);
    return;
  }
  const int count = static_cast<int>(tranPoints.size());
  if (count > path->GetWaypointCount()) {
    engine::Console::LogWarning(fmt::format("PathWaypointSync: {} markers for a path of {} waypoints; the extra "
                                            "markers are ignored",
                                            count, path->GetWaypointCount()),
                                this);
  }
  // With 5 markers and 3 waypoints this writes waypoints 0 to 2; with 2 markers and 3 waypoints,
  // waypoint 2 keeps its position.
  for (int i = 0; i < count && i < path->GetWaypointCount(); ++i) {
    // A destroyed marker leaves its waypoint where the path had it.
    if (engine::Transform* marker = tranPoints[static_cast<std::size_t>(i)].Get()) {
      path->SetWaypoint(i, marker->GetPosition());
    }
  }
}

void PathWaypointSync::RemapReferences(const engine::CloneMap& map) {
  for (auto& point : tranPoints) point = map.Remap(point);
}

}  // namespace club
