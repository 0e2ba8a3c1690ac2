#pragma once

#include <utility>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace club {

// Waypoints with the seconds of the leg that leads to each, handed out one by one from a cursor
// that restarts whenever the list is enabled.
class WaypointList : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> waypoints;
  std::vector<float> movingDurations;

  // The waypoint under the cursor with its leg's seconds, the cursor moving on; none with 0 at
  // the end of the list, which is the end of the shorter of the two lists. Destroyed waypoints
  // are passed over.
  std::pair<engine::Transform*, float> NextWaypoint();
  int GetCursor() const noexcept { return cursor_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnEnable() override { cursor_ = 0; }

 private:
  int cursor_ = 0;
};

}  // namespace club
