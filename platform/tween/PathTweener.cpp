/*
 * Drives a value along a path that is built once, by DoFrom or else by Startup. Later steps only
 * read points from it, with progress flipped when `reversed_` is set.
 */
#include "platform/tween/PathTweener.h"

namespace tween {

PathTweener::PathTweener(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration,
                         PathType type, int resolution)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      type_(type),
      resolution_(resolution) {
  SetDurationInternal(duration);
}

void PathTweener::Build(Vector3 start, bool relative) {
  std::vector<Vector3> points;
  points.reserve(waypoints_.size() + 1);
  points.push_back(start);
  // Relative waypoints are offsets from the start, not from the waypoint before.
  for (const Vector3& p : waypoints_) points.push_back(relative ? start + p : p);
  path_ = Path(type_, std::move(points), resolution_);
  built_ = true;
}

bool PathTweener::Startup() {
  if (!getter_ || !setter_) return false;
  // A path already built by DoFrom is kept, because that call has since moved the value to the far
  // end.
  if (!built_) Build(getter_(), IsRelative());
  return true;
}

void PathTweener::ApplyAt(float loopPosition, int loopIndex, bool /*callbacks*/) {
  const float eased = EasedAt(loopPosition, loopIndex);
  setter_(path_.PointAt(reversed_ ? 1 - eased : eased));
}

void PathTweener::DoFrom(bool relative) {
  if (!getter_ || !setter_) return;
  Safely([&] {
    // The value must be read before the setter below overwrites it.
    Build(getter_(), relative);
    reversed_ = true;
    setter_(path_.PointAt(1));
  });
}

}  // namespace tween
