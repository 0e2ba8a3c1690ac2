#pragma once

#include <vector>

#include "platform/tween/TweenValues.h"

namespace tween {

enum class PathType : int {
  Linear = 0,      // straight lines between the points
  CatmullRom = 1,  // a smooth curve through every point
  CubicBezier = 2  // points: start, then (first control, second control, end) per segment
};

// The geometry of a path tween. Segments are walked at constant speed: each segment is measured
// with `resolution` chords, and a fraction of the whole length is mapped onto the curve through
// that table (a higher resolution keeps the speed steadier on sharp bends).
//
// Catmull-Rom: the segment from P[i] to P[i+1] uses P[i-1] and P[i+2]; past the ends the outer
// neighbour is mirrored (P[-1] = 2 P[0] - P[1]). Cubic Bezier points that do not make a whole
// triple are ignored. A path with fewer than two points stays on its only point (or at 0).
class Path {
 public:
  Path() = default;
  Path(PathType type, std::vector<Vector3> points, int resolution = 10);

  PathType GetType() const noexcept { return type_; }
  const std::vector<Vector3>& GetPoints() const noexcept { return points_; }
  int GetResolution() const noexcept { return resolution_; }
  int SegmentCount() const noexcept { return segments_; }
  float Length() const noexcept { return cumulative_.empty() ? 0 : cumulative_.back(); }

  // The exact curve: segment index and parameter u in [0, 1].
  Vector3 SegmentPoint(int segment, float u) const;
  // The point at a fraction of the length (clamped to [0, 1]).
  Vector3 PointAt(float fraction) const;

 private:
  PathType type_ = PathType::Linear;
  std::vector<Vector3> points_;
  int resolution_ = 10;
  int segments_ = 0;
  std::vector<float> cumulative_;  // length at every sample, segments_ * resolution_ + 1 entries
};

}  // namespace tween
