#pragma once

#include <memory>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace tween {
class Sequence;
}

namespace club {

class WaypointList;

// Moves its object through the waypoints of the WaypointList beside it: every enable builds a
// sequence of moves, one per waypoint the list still yields, each to where that waypoint is then.
class WaypointMover : public engine::MonoBehaviour {
 public:
  WaypointMover() = default;
  // A copy finds its own list and builds its own sequence.
  WaypointMover(const WaypointMover& other) : engine::MonoBehaviour(other) {}

  // The sequence built last (null before the first enable).
  const std::shared_ptr<tween::Sequence>& GetSequence() const noexcept { return sequence_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Ref<WaypointList> list_;
  std::shared_ptr<tween::Sequence> sequence_;
};

}  // namespace club
