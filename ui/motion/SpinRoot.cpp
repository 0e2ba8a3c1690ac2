/*
 * Runs a wheel's spin as a state machine stepped by FixedUpdate. StartSpin enters the timed
 * stages, RunStage turns the object by each stage's curve, and after the last stage it reads the
 * angle reached and hands over to Reduce. Reduce lowers that angle toward endAngle_ and calls
 * Finish once it has passed it. The last stage's speed_ carries over as the cap on the first
 * slowing steps, so the two phases join without a jump.
 */
#include "ui/motion/SpinRoot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/text/CompositeFormat.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Shortcuts.h"

namespace club {

SpinRoot::SpinRoot()
    : speeds(std::make_shared<FloatList>()),
      aniCurves(std::make_shared<CurveList>()),
      durations(std::make_shared<FloatList>()) {}

SpinRoot::SpinRoot(const SpinRoot& other)
    : engine::MonoBehaviour(other),
      speeds(other.speeds ? std::make_shared<FloatList>(*other.speeds) : nullptr),
      aniCurves(other.aniCurves ? std::make_shared<CurveList>(*other.aniCurves) : nullptr),
      durations(other.durations ? std::make_shared<FloatList>(*other.durations) : nullptr),
      ratio(other.ratio),
      curState(other.curState),
      outlightAni(other.outlightAni),
      endAngle_(other.endAngle_) {}

void SpinRoot::RemapReferences(const engine::CloneMap& map) {
  outlightAni = map.Remap(outlightAni);
}

namespace {

void RequireFinite(float value, const char* member, const char* what) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument(std::string("SpinRoot.") + member + ": the " + what + " " +
                                CompositeFormat::FormatNumber(value, "") + " is no finite number");
  }
}

}  // namespace

// An angle of 30 is stored as -690, which is the same direction two turns lower. Reduce counts
// angle_ down without wrapping it, so those extra turns are really made.
void SpinRoot::SetEndAngle(float value) {
  RequireFinite(value, "EndAngle", "angle");
  endAngle_ = std::abs(value) - 720;
}

void SpinRoot::SetRatio(float value) {
  RequireFinite(value, "ratio", "rate");
  ratio = value;
}

// Restarts at stage 0 even in the middle of a spin, from whatever rotation the object has. The
// lists are not checked here: a bad setup throws at the next physics step.
void SpinRoot::StartSpin() {
  speed_ = 0;
  stage_ = 0;
  stageTime_ = 0;
  curState = SpinState::Start;
}

void SpinRoot::SetOnFinishCallback(OnFinishCallback callback) {
  callbacks_.Add(std::move(callback));
}

void SpinRoot::FixedUpdate() {
  const float step = engine::Time::GetFixedDeltaTime();
  switch (curState) {
    case SpinState::Start:
      RunStage(step);
      break;
    case SpinState::Reduce:
      Reduce(step);
      break;
    // Reduce calls Finish within its own step, so this case serves a curState set to End from
    // outside.
    case SpinState::End:
      Finish();
      break;
    case SpinState::None:
    case SpinState::Prepared:
      break;
  }
}

void SpinRoot::RunStage(float step) {
  if (!aniCurves || aniCurves->items.empty()) throw std::runtime_error("SpinRoot: the wheel has no speed curves");
  const std::size_t stages = aniCurves->items.size();
  if (!speeds || !durations || speeds->items.size() < stages || durations->items.size() < stages) {
    throw std::runtime_error("SpinRoot: speeds and durations need one entry per speed curve");
  }
  if (stage_ < 0 || static_cast<std::size_t>(stage_) >= stages) {
    throw std::runtime_error("SpinRoot: stage " + std::to_string(stage_) + " is past the speed curves");
  }
  const auto i = static_cast<std::size_t>(stage_);
  const std::shared_ptr<tween::AnimationCurve>& curve = aniCurves->items[i];
  if (curve == nullptr) throw std::runtime_error("SpinRoot: speed curve " + std::to_string(i) + " is null");
  const float duration = durations->items[i];
  // A stage of no length runs one step at its curve's end instead of dividing by zero.
  const bool running = duration > 0 ? stageTime_ <= duration : stageTime_ == 0;
  if (running) {
    const float at = duration > 0 ? stageTime_ / duration : 1.0f;
    speed_ = curve->Evaluate(at) * speeds->items[i];
    GetTransform()->Rotate(engine::Vector3{0, 0, speed_});
    stageTime_ += step;
    return;
  }
  // The last stage goes straight into slowing within this step, while a change between stages
  // takes one step without a turn.
  if (i + 1 == stages) {
    angle_ = GetTransform()->GetLocalEulerAngles().z;
    curState = SpinState::Reduce;
    Reduce(step);
    return;
  }
  ++stage_;
  stageTime_ = 0;
}

void SpinRoot::Reduce(float step) {
  engine::Animator* lights = outlightAni.Get();
  if (lights == nullptr) throw std::runtime_error("SpinRoot: outlightAni is not set");
  // A step of 0.02 at the default ratio of 1.5 gives k = 0.03, the share of the remaining way
  // covered per step. The clamp keeps a large ratio from overshooting.
  const float k = std::clamp(step * ratio, 0.0f, 1.0f);
  lights->SetSpeed(lights->GetSpeed() + (kLightSpeed - lights->GetSpeed()) * k);
  const float a = std::abs(speed_);
  // Easing alone closes in on endAngle_ without passing it, and the stop test below needs it
  // passed. The fixed creep therefore takes over once the speed is under kCreep.
  if (a < kCreep) {
    angle_ -= kCreep;
  } else {
    const float target = angle_ + (endAngle_ - angle_) * k;
    // At angle 100 with an end of -690 and k = 0.03 the eased drop is 23.7; with a speed of 10 the
    // wheel drops only 10, to 90. Once the eased drop is the smaller one, it becomes the new
    // speed.
    if (angle_ - target > a) {
      angle_ -= a;
    } else {
      speed_ = angle_ - target;
      angle_ = target;
    }
  }
  GetTransform()->SetLocalEulerAngles(engine::Vector3{0, 0, angle_});
  if (angle_ < endAngle_) {
    curState = SpinState::End;
    Finish();
  }
}

void SpinRoot::Finish() {
  // The handler holds a Ref instead of a bare pointer, so a wheel destroyed before the sequence
  // completes calls nothing.
  engine::Ref<SpinRoot> self(this);
  std::shared_ptr<tween::Sequence> sequence = tween::MakeSequence();
  sequence->OnComplete([self] {
    if (SpinRoot* wheel = self.Get()) wheel->callbacks_.Invoke();
  });
  sequence->Play();
  curState = SpinState::None;
}

}  // namespace club
