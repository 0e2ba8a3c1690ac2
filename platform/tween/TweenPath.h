#pragma once

#include <memory>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/tween/Path.h"
#include "platform/tween/PathTweener.h"

namespace tween {

// The path component: moves its object through world-space waypoints along a path tween. The
// waypoints can be read and replaced by index until the tween is built at Start (when
// `autoPlay`); the tween built is `tween`, and it dies with the object's transform.
class TweenPath : public engine::MonoBehaviour {
 public:
  TweenPath() = default;
  // The settings only: a copy builds its own tween.
  TweenPath(const TweenPath& other)
      : engine::MonoBehaviour(other),
        duration(other.duration),
        pathType(other.pathType),
        resolution(other.resolution),
        autoPlay(other.autoPlay),
        waypoints_(other.waypoints_) {}

  float duration = 1;
  PathType pathType = PathType::Linear;
  int resolution = 10;
  bool autoPlay = true;
  std::shared_ptr<PathTweener> tween;

  int GetWaypointCount() const noexcept { return static_cast<int>(waypoints_.size()); }
  const std::vector<Vector3>& GetWaypoints() const noexcept { return waypoints_; }
  void SetWaypoints(std::vector<Vector3> waypoints) { waypoints_ = std::move(waypoints); }
  // False (nothing changes) for an index outside the list.
  bool SetWaypoint(int index, Vector3 position);
  // Builds the path tween from the waypoints now (a tween built before is killed).
  void CreateTween();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;

 private:
  std::vector<Vector3> waypoints_;
};

}  // namespace tween
