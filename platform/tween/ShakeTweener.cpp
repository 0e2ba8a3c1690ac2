/*
 * Swings a Vector3 around the value read at startup. Startup stores that value and, for a shake,
 * draws a table of random offsets. ApplyAt computes each write from the stored start, not from the
 * last write, so errors do not pile up.
 */
#include "platform/tween/ShakeTweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tween {

// A non-finite elasticity becomes 1, as std::clamp would let NaN through. seed_ is worked out from
// the clamped vibrato_, so it must stay declared after it.
ShakeTweener::ShakeTweener(Mode mode, Getter getter, Setter setter, Vector3 strength, float duration,
                           int vibrato, float elasticity)
    : mode_(mode),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::clamp(vibrato, 1, 1000)),
      elasticity_(std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f),
      seed_(12345u + static_cast<std::uint32_t>(vibrato_)) {
  SetDurationInternal(duration);
}

ShakeTweener& ShakeTweener::SetSeed(std::uint32_t seed) {
  seed_ = seed;
  return *this;
}

float ShakeTweener::PunchWave(float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  // With vibrato 2 there are two half-swings: t = 0.25 gives 1 * 0.75, and t = 0.75 gives -1 *
  // elasticity * 0.25.
  float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(1, vibrato)) * t);
  if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  return wave * (1 - t);
}

bool ShakeTweener::Startup() {
  if (!getter_ || !setter_) return false;
  start_ = getter_();
  if (mode_ == Mode::Shake) {
    std::minstd_rand random(seed_);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    offsets_.clear();
    for (int k = 0; k < vibrato_; ++k) {
      const float fade = 1 - static_cast<float>(k) / static_cast<float>(vibrato_);
      offsets_.push_back({strength_.x * unit(random) * fade, strength_.y * unit(random) * fade,
                          strength_.z * unit(random) * fade});
    }
    // The closing zero makes vibrato_ + 1 entries, so index k + 1 in ApplyAt is valid for the last
    // segment too.
    offsets_.push_back({});
  }
  return true;
}

void ShakeTweener::ApplyAt(float loopPosition, int loopIndex, bool /*callbacks*/) {
  // Not written as std::clamp: a NaN progress (a NaN ease parameter) must become 0, not stay NaN.
  const float eased = EasedAt(loopPosition, loopIndex);
  const float t = eased > 0 ? std::min(eased, 1.0f) : 0.0f;
  if (mode_ == Mode::Punch) {
    setter_(start_ + strength_ * PunchWave(t, vibrato_, elasticity_));
    return;
  }
  // The shake starts from the value itself and ends there.
  const float scaled = t * static_cast<float>(vibrato_);
  // With vibrato_ 4, t = 0.6 gives k = 2 and u = 0.4; at t = 1 the min holds k at 3, so u is 1 and
  // the final zero offset is reached.
  const int k = std::min(vibrato_ - 1, static_cast<int>(scaled));
  const float u = scaled - static_cast<float>(k);
  const Vector3 from = k == 0 ? Vector3{} : offsets_[static_cast<std::size_t>(k)];
  const Vector3 to = offsets_[static_cast<std::size_t>(k + 1)];
  setter_(start_ + from + (to - from) * u);
}

}  // namespace tween
