#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace club {

// At creation, puts the world positions of the marker objects into the waypoints of the path
// component beside it, marker i into waypoint i.
class PathWaypointSync : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> tranPoints;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
};

}  // namespace club
