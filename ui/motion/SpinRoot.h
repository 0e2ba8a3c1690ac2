#pragma once

#include <cstdint>
#include <memory>

#include "platform/bridge/Callback.h"
#include "platform/bridge/Containers.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/Animator.h"
#include "platform/tween/AnimationCurve.h"
#include "core/containers/HandlerList.h"

namespace club {

// A prize wheel on its rotating object: a spin runs through timed speed stages on the physics
// steps (stage k turns by aniCurves[k] over its time, times speeds[k], degrees per step for
// durations[k] seconds), then slows down toward the end angle, easing the light animator's speed
// toward 0.3, and comes to rest at most 0.4 degrees past it; the finish callbacks run at the tween
// package's next update after the stopping step.
class SpinRoot : public engine::MonoBehaviour {
 public:
  enum class SpinState : std::int32_t { None = 0, Start = 1, Prepared = 2, Reduce = 3, End = 4 };
  struct OnFinishCallback : bridge::Callback<void()> {
    using Callback::Callback;
  };
  using FloatList = bridge::HostList<float>;
  using CurveList = bridge::HostList<std::shared_ptr<tween::AnimationCurve>>;

  static constexpr float kLightSpeed = 0.3f;
  static constexpr float kCreep = 0.4f;

  SpinRoot();
  // The settings and lists (copied, not shared); callbacks and the run state stay behind.
  SpinRoot(const SpinRoot& other);

  // Degrees per physics step at curve value 1, per stage (signed: the direction of the stage).
  std::shared_ptr<FloatList> speeds;
  // The speed curve of each stage over its time scaled to 0 ... 1; their count is the stage count.
  std::shared_ptr<CurveList> aniCurves;
  // Seconds per stage.
  std::shared_ptr<FloatList> durations;
  // The slowing rate; written by scripts through SetRatio.
  float ratio = 1.5f;
  SpinState curState = SpinState::None;
  engine::Ref<engine::Animator> outlightAni;

  // Writing v keeps |v| - 720, so that the wheel makes about two more turns before it rests on v.
  // A value that is no finite number would leave the wheel slowing for ever (its finish never
  // comes): it is refused with std::invalid_argument, as a non-finite rate is by SetRatio.
  float GetEndAngle() const noexcept { return endAngle_; }
  void SetEndAngle(float value);
  void SetRatio(float value);

  void StartSpin();
  // Adds to the finish callbacks (an empty one adds nothing; earlier ones stay).
  void SetOnFinishCallback(OnFinishCallback callback);
  float GetSpinSpeed() const noexcept { return speed_; }
  int GetFinishCallbackCount() const noexcept { return callbacks_.Count(); }

  // One physics step. Throws std::runtime_error for stage lists shorter than the curves, no
  // curves at all, or no light animator while slowing down.
  void FixedUpdate() override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnDestroy() override { callbacks_.Clear(); }

 private:
  void RunStage(float step);
  void Reduce(float step);
  void Finish();

  HandlerList<OnFinishCallback> callbacks_;
  int stage_ = 1;
  float stageTime_ = 0;
  float speed_ = 0;
  float angle_ = 0;
  float endAngle_ = 0;
};

}  // namespace club
