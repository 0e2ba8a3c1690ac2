#pragma once

#include <functional>
#include <vector>

#include "platform/tween/Path.h"
#include "platform/tween/Tween.h"

namespace tween {

// Moves a point along a path that starts where the value is when the tween starts and runs
// through the waypoints (relative: waypoints are offsets from that start). From runs the path
// backwards, ending at the current value.
class PathTweener final : public Tween {
 public:
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(const Vector3&)>;

  PathTweener(Getter getter, Setter setter, std::vector<Vector3> waypoints, float duration, PathType type,
              int resolution);

  // The path in use (empty until the tween starts, or From is applied).
  const Path& GetPath() const noexcept { return path_; }

 protected:
  bool Startup() override;
  void ApplyAt(float loopPosition, int loopIndex, bool callbacks) override;
  float Distance() const override { return path_.Length(); }
  void DoFrom(bool relative) override;

 private:
  void Build(Vector3 start, bool relative);

  Getter getter_;
  Setter setter_;
  std::vector<Vector3> waypoints_;
  PathType type_;
  int resolution_;
  Path path_;
  bool built_ = false;
  bool reversed_ = false;
};

}  // namespace tween
