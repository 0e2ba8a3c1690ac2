/*
 * Builds a curve from points and finds positions on it by travelled distance. The constructor
 * samples the segments through SegmentPoint and stores running lengths; PointAt searches that
 * table, turns the hit back into a segment and parameter, and asks SegmentPoint for the exact
 * position. The table's layout, `resolution_` entries per segment after a leading 0, is what ties
 * the two together.
 */
#include "platform/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace tween {

Path::Path(PathType type, std::vector<Vector3> points, int resolution)
    : type_(type), points_(std::move(points)), resolution_(std::clamp(resolution, 1, 1000)) {
  const int n = static_cast<int>(points_.size());
  if (type_ == PathType::CubicBezier) {
    segments_ = n >= 4 ? (n - 1) / 3 : 0;
    // Trims points that complete no segment: 9 points make (9 - 1) / 3 = 2 segments and keep 7.
    // With fewer than 4, at most the first point stays.
    points_.resize(segments_ > 0 ? static_cast<std::size_t>(segments_ * 3 + 1)
                                 : std::min<std::size_t>(points_.size(), 1));
  } else {
    segments_ = n >= 2 ? n - 1 : 0;
  }
  // The leading 0 gives every chord a lower bound in the table. Points and segment count must be
  // final by now, since SegmentPoint reads both.
  cumulative_.push_back(0);
  for (int s = 0; s < segments_; ++s) {
    Vector3 previous = SegmentPoint(s, 0);
    for (int j = 1; j <= resolution_; ++j) {
      const Vector3 next = SegmentPoint(s, static_cast<float>(j) / static_cast<float>(resolution_));
      // The qualifier is needed: a plain `Length` would find the member function, not the one for
      // vectors.
      cumulative_.push_back(cumulative_.back() + tween::Length(next - previous));
      previous = next;
    }
  }
}

Vector3 Path::SegmentPoint(int segment, float u) const {
  if (points_.empty()) return {};
  if (segments_ == 0) return points_.front();
  segment = std::clamp(segment, 0, segments_ - 1);
  u = std::clamp(u, 0.0f, 1.0f);
  // The ends of a segment are its points exactly, whatever the rounding of the curve's formula.
  const std::size_t first = static_cast<std::size_t>(type_ == PathType::CubicBezier ? segment * 3 : segment);
  const std::size_t last = first + (type_ == PathType::CubicBezier ? 3 : 1);
  if (u == 0) return points_[first];
  if (u == 1) return points_[last];
  switch (type_) {
    case PathType::Linear: {
      const Vector3 a = points_[static_cast<std::size_t>(segment)];
      const Vector3 b = points_[static_cast<std::size_t>(segment + 1)];
      return a + (b - a) * u;
    }
    case PathType::CatmullRom: {
      const auto i = static_cast<std::size_t>(segment);
      const Vector3 p1 = points_[i];
      const Vector3 p2 = points_[i + 1];
      // A missing neighbour is mirrored through the end point. With just two points both are
      // mirrored, the u2 and u3 terms cancel, and the curve is a straight line.
      const Vector3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
      const Vector3 p3 = i + 2 < points_.size() ? points_[i + 2] : p2 * 2 - p1;
      const float u2 = u * u;
      const float u3 = u2 * u;
      // 0.5 * (2 p1 + (-p0 + p2) u + (2 p0 - 5 p1 + 4 p2 - p3) u^2 + (-p0 + 3 p1 - 3 p2 + p3) u^3)
      return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
              (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
             0.5f;
    }
    case PathType::CubicBezier: {
      const auto i = static_cast<std::size_t>(segment * 3);
      const Vector3 a = points_[i], c1 = points_[i + 1], c2 = points_[i + 2], b = points_[i + 3];
      const float v = 1 - u;
      return a * (v * v * v) + c1 * (3 * u * v * v) + c2 * (3 * u * u * v) + b * (u * u * u);
    }
  }
  return points_.front();
}

Vector3 Path::PointAt(float fraction) const {
  if (segments_ == 0) return points_.empty() ? Vector3{} : points_.front();
  if (!(fraction > 0)) fraction = 0;
  if (fraction > 1) fraction = 1;
  const float total = Length();
  if (total <= 0) {
    // Every point in one place: walk the parameter instead.
    const float scaled = fraction * static_cast<float>(segments_);
    // At fraction 1 `scaled` equals the segment count, so the cap selects the last segment with u
    // = 1.
    const int segment = std::min(segments_ - 1, static_cast<int>(scaled));
    return SegmentPoint(segment, scaled - static_cast<float>(segment));
  }
  const float wanted = fraction * total;
  // The search starts at the second entry so that `above - 1` is always valid.
  auto above = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), wanted);
  if (above == cumulative_.end()) above = cumulative_.end() - 1;
  const auto sample = static_cast<int>(above - cumulative_.begin());  // 1 .. samples
  const float low = *(above - 1);
  const float high = *above;
  // Both lengths can be equal at fraction 0 when the first chord has no length; this avoids
  // dividing by zero.
  const float within = high > low ? (wanted - low) / (high - low) : 0;
  // Undoes the table layout. For a straight path through x = 0, 10 and 40 at resolution 10,
  // fraction 0.5 wants length 20: sample 14 spans 19 to 22, giving segment 1, step 3, u = 0.333
  // and x = 20.
  const int segment = (sample - 1) / resolution_;
  const int step = (sample - 1) % resolution_;
  const float u = (static_cast<float>(step) + within) / static_cast<float>(resolution_);
  return SegmentPoint(segment, u);
}

}  // namespace tween
