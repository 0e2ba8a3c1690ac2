// The wheel over physics steps: its stages, the slow-down onto the end angle, the creep, the
// finish callbacks at the tween package's next update, and its setup errors.
#include <cmath>
#include <stdexcept>

#include "platform/engine/Time.h"
#include "platform/engine/media/Animator.h"
#include "platform/tween/AnimationCurve.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/motion/SpinRoot.h"

namespace {

using club::SpinRoot;
using State = SpinRoot::SpinState;

class SpinRootTest : public ui_components_test::UiComponentsTest {
 protected:
  SpinRootTest() {
    auto* object = engine::GameObject::Create("Wheel");
    wheel = object->AddComponent<SpinRoot>();
    lights = object->AddComponent<engine::Animator>();
    wheel->outlightAni = lights;
  }
  // One stage of a flat curve: `speed` degrees per step for `seconds`.
  void OneStage(float speed, float seconds) {
    wheel->aniCurves->items = {std::make_shared<tween::AnimationCurve>(tween::AnimationCurve::Linear(0, 1, 1, 1))};
    wheel->speeds->items = {speed};
    wheel->durations->items = {seconds};
  }
  float Angle() const { return wheel->GetTransform()->GetLocalEulerAngles().z; }
  // Physics steps until the wheel stands (at most `limit`); the count taken.
  int RunToRest(int limit = 5000) {
    int steps = 0;
    while (wheel->curState != State::None && steps < limit) {
      wheel->FixedUpdate();
      ++steps;
    }
    return steps;
  }
  SpinRoot* wheel = nullptr;
  engine::Animator* lights = nullptr;
};

TEST_F(SpinRootTest, EndAngleKeepsTheSizeLessTwoTurns) {
  for (auto [written, kept] : {std::pair{30.0f, -690.0f}, {-30.0f, -690.0f}, {800.0f, 80.0f}, {90.0f, -630.0f}}) {
    wheel->SetEndAngle(written);
    EXPECT_FLOAT_EQ(wheel->GetEndAngle(), kept) << written;
  }
}

TEST_F(SpinRootTest, ASpinRunsItsStagesAndRestsJustPastTheEndAngleThenCallsBack) {
  OneStage(12, 0.21f);
  wheel->SetEndAngle(30);
  int first = 0;
  int second = 0;
  wheel->SetOnFinishCallback([&] { ++first; });
  wheel->SetOnFinishCallback([&] { ++second; });
  wheel->SetOnFinishCallback(nullptr);
  EXPECT_EQ(wheel->GetFinishCallbackCount(), 2);
  wheel->StartSpin();
  EXPECT_EQ(wheel->curState, State::Start);
  EXPECT_EQ(wheel->GetSpinSpeed(), 0);

  // 0.21 s of 0.02 s steps: 11 turning steps (time 0 ... 0.2), 12 degrees each.
  for (int i = 0; i < 11; ++i) wheel->FixedUpdate();
  EXPECT_EQ(wheel->curState, State::Start);
  EXPECT_NEAR(Angle(), 132, 1e-3);
  wheel->FixedUpdate();
  EXPECT_EQ(wheel->curState, State::Reduce);
  EXPECT_LT(lights->GetSpeed(), 1.0f);

  const int steps = RunToRest();
  ASSERT_LT(steps, 5000);
  EXPECT_EQ(wheel->curState, State::None);
  const float rest = Angle();  // -690 is 30 on the dial
  EXPECT_GE(rest, 30 - SpinRoot::kCreep - 1e-3f);
  EXPECT_LT(rest, 30.0f);
  EXPECT_NEAR(lights->GetSpeed(), SpinRoot::kLightSpeed, 0.05f);
  EXPECT_EQ(first, 0);  // not inside the stopping step
  player.Tick(1, 0.02);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  player.Tick(5, 0.02);
  EXPECT_EQ(first, 1);

  // A second spin calls both again, once.
  wheel->StartSpin();
  RunToRest();
  player.Tick(1, 0.02);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);

  // Writing None stops the wheel where it stands, without callbacks.
  wheel->StartSpin();
  for (int i = 0; i < 3; ++i) wheel->FixedUpdate();
  wheel->curState = State::None;
  const float stopped = Angle();
  player.Tick(10, 0.02);
  EXPECT_FLOAT_EQ(Angle(), stopped);
  EXPECT_EQ(first, 2);
}

TEST_F(SpinRootTest, ASlowWheelCreepsOnByAFixedStep) {
  OneStage(0.1f, 0.02f);
  wheel->SetEndAngle(350);  // -370
  wheel->StartSpin();
  while (wheel->curState == State::Start) wheel->FixedUpdate();
  ASSERT_EQ(wheel->curState, State::Reduce);
  const float before = wheel->GetTransform()->GetLocalEulerAngles().z;
  wheel->FixedUpdate();
  float after = wheel->GetTransform()->GetLocalEulerAngles().z;
  if (after > before) after -= 360;
  EXPECT_NEAR(before - after, SpinRoot::kCreep, 1e-3);
  EXPECT_FLOAT_EQ(wheel->GetSpinSpeed(), 0.1f);
}

TEST_F(SpinRootTest, StagesOfNoLengthAndSetupFaults) {
  // A stage of length 0 turns once at its curve's end, then the next stage begins.
  wheel->aniCurves->items = {std::make_shared<tween::AnimationCurve>(tween::AnimationCurve::Linear(0, 0, 1, 2)), std::make_shared<tween::AnimationCurve>(tween::AnimationCurve::Linear(0, 1, 1, 1))};
  wheel->speeds->items = {5, 0};
  wheel->durations->items = {0, 0.02f};
  wheel->StartSpin();
  wheel->FixedUpdate();
  EXPECT_FLOAT_EQ(wheel->GetSpinSpeed(), 10);
  EXPECT_NEAR(Angle(), 10, 1e-3);
  wheel->FixedUpdate();  // the next stage
  wheel->FixedUpdate();
  EXPECT_FLOAT_EQ(wheel->GetSpinSpeed(), 0);
  EXPECT_FALSE(std::isnan(Angle()));

  // Short lists and a missing animator fail the step with a message, never an index past a list.
  wheel->durations->items = {1};
  wheel->StartSpin();
  EXPECT_THROW(wheel->FixedUpdate(), std::runtime_error);
  wheel->speeds = nullptr;
  EXPECT_THROW(wheel->FixedUpdate(), std::runtime_error);
  wheel->aniCurves->items.clear();
  EXPECT_THROW(wheel->FixedUpdate(), std::runtime_error);
  wheel->curState = State::Reduce;
  wheel->outlightAni = nullptr;
  EXPECT_THROW(wheel->FixedUpdate(), std::runtime_error);
  // When the engine runs the step, the failure goes to the log.
  player.Tick(2, 0.02);
  EXPECT_GE(console.CountContaining("outlightAni"), 1u);
  // A state set by a script without StartSpin goes on from stage 1 (of two here).
  SpinRoot* fresh = wheel->GetGameObject()->AddComponent<SpinRoot>();
  fresh->aniCurves->items = {std::make_shared<tween::AnimationCurve>(tween::AnimationCurve::Linear(0, 1, 1, 1))};
  fresh->speeds->items = {1};
  fresh->durations->items = {1};
  fresh->curState = State::Start;
  EXPECT_THROW(fresh->FixedUpdate(), std::runtime_error);
}

}  // namespace
