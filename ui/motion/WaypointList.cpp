/*
 * Walks two parallel lists with one cursor, pairing each waypoint still alive with the seconds
 * stored at the same index.
 */
#include "ui/motion/WaypointList.h"

#include <algorithm>

#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace club {

std::pair<engine::Transform*, float> WaypointList::NextWaypoint() {
  const std::size_t end = std::min(waypoints.size(), movingDurations.size());
  while (cursor_ >= 0 && static_cast<std::size_t>(cursor_) < end) {
    // The cursor moves on before the check, so a destroyed waypoint is used up together with its
    // duration.
    const auto index = static_cast<std::size_t>(cursor_++);
    if (engine::Transform* waypoint = waypoints[index].Get()) return {waypoint, movingDurations[index]};
  }
  return {nullptr, 0.0f};
}

void WaypointList::RemapReferences(const engine::CloneMap& map) {
  for (auto& waypoint : waypoints) waypoint = map.Remap(waypoint);
}

}  // namespace club
