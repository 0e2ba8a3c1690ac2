#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenValues.h"

namespace tween {

// Punches and shakes: the value swings around its start and comes back to it at the end.
//  - Punch: `vibrato` half-swings (at least 1), first towards start + strength; swings to the
//    other side reach `elasticity` (0 to 1) as far; the size shrinks linearly to 0.
//  - Shake: `vibrato` random offsets (at least 1) within +-strength per axis, shrinking linearly,
//    joined by straight lines, the last one 0. Random but repeatable: SetSeed picks the sequence.
class ShakeTweener final : public Tween {
 public:
  enum class Mode { Punch, Shake };
  using Getter = std::function<Vector3()>;
  using Setter = std::function<void(const Vector3&)>;

  ShakeTweener(Mode mode, Getter getter, Setter setter, Vector3 strength, float duration, int vibrato,
               float elasticity);

  ShakeTweener& SetSeed(std::uint32_t seed);

  // The punch's offset factor at t in [0, 1] (times strength).
  static float PunchWave(float t, int vibrato, float elasticity);

 protected:
  bool Startup() override;
  void ApplyAt(float loopPosition, int loopIndex, bool callbacks) override;
  float Distance() const override { return Length(strength_); }

 private:
  Mode mode_;
  Getter getter_;
  Setter setter_;
  Vector3 strength_;
  int vibrato_;
  float elasticity_;
  std::uint32_t seed_;
  Vector3 start_{};
  std::vector<Vector3> offsets_;
};

}  // namespace tween
