/*
 * Turns a track time that may run past the end into a position inside the animation. The setters
 * replace non-finite input with 0, so it cannot spread into later time arithmetic.
 */
#include "platform/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation, int trackIndex,
                       bool loop)
    : data_(std::move(data)),
      animation_(&animation),
      trackIndex_(trackIndex),
      loop_(loop),
      animationEnd_(animation.duration) {}

void TrackEntry::SetTrackTime(double seconds) noexcept {
  trackTime_ = std::isfinite(seconds) ? seconds : 0;
}

// With an end of 2, track time 5 gives 1 when looping and 2 otherwise; a looping entry at exactly
// 2 reads 0.
double TrackEntry::GetAnimationTime() const noexcept {
  // With an end of 0, fmod would return NaN.
  if (animationEnd_ <= 0) return 0;
  if (loop_) return std::fmod(std::max(trackTime_, 0.0), animationEnd_);
  return std::clamp(trackTime_, 0.0, animationEnd_);
}

void TrackEntry::SetAnimationEnd(double seconds) noexcept {
  animationEnd_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void TrackEntry::SetTimeScale(float scale) noexcept {
  timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
}

void TrackEntry::SetMixDuration(float seconds) noexcept {
  mixDuration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

}  // namespace skeleton
