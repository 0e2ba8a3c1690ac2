// The state-machine animator as the animation players read it: state names, normalised time
// across frames, cross-fades by normalised and by fixed time, layers, speed and the enabled flag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/media/Media.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::Animator;

// Drives an Animator through the Player and reads its state back between ticks. The fixture builds
// one controller with idle (2 s, looping) and attack (1 s) on the first layer and wave (0.5 s) on
// the second, so a test can tell the layers apart by state name and by rate of progress. Tests
// pick states with Play or CrossFade, advance time with Tick(frames, seconds), then compare names
// and normalised times. The animator is handed raw controller pointers, so a shared_ptr in the
// test must keep the controller alive for as long as its states are expected.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    idle_ = media_test::MakeAnimationClip("idle", 2.0f, true);
    attack_ = media_test::MakeAnimationClip("attack", 1.0f, false);
    wave_ = media_test::MakeAnimationClip("wave", 0.5f, false);
    // States carry only a name here, and the clip of the same name supplies length and looping.
    // The layer order in this list gives the layer indices used below.
    const nlohmann::json machine = {
        {"layers",
         {{{"name", "Base Layer"}, {"states", {{{"name", "idle"}}, {{"name", "attack"}}}}},
          {{"name", "Upper"}, {"states", {{{"name", "wave"}}}}}}}};
    controller_ = std::make_shared<engine::AnimatorController>(
        "Monster", std::vector<std::shared_ptr<engine::AnimationClip>>{idle_, attack_, wave_}, machine);
    animator_ = engine::GameObject::Create("Monster")->AddComponent<Animator>();
    animator_->SetRuntimeAnimatorController(controller_.get());
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::shared_ptr<engine::AnimationClip> idle_, attack_, wave_;
  std::shared_ptr<engine::AnimatorController> controller_;
  Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndCountsNormalisedTime) {
  engine::AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("idle"));
  EXPECT_TRUE(info.IsName("Base Layer.idle"));
  EXPECT_FALSE(info.IsName("Upper.idle"));
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  // Ten frames of 0.5 s are 5 s, and 5 s over idle's 2 s gives 2.5.
  player.Tick(10, 0.5);
  info = animator_->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 2.5f);  // passes counted, not wrapped
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(1).IsName("wave"));
  // An index past the last layer is answered with an info that matches no name.
  EXPECT_FALSE(animator_->GetCurrentAnimatorStateInfo(5).IsName("idle"));
}

TEST_F(AnimatorTest, CrossFadesAcrossFrames) {
  struct Step {
    int frames;  // of 0.25 s
    const char* current;
    float currentNormalized;
    bool inTransition;
    const char* next;  // "" without one
    float nextNormalized;
  };
  // The steps of a case add up: each one ticks on from where the one before it ended.
  struct Case {
    const char* what;
    bool fixed;
    float duration;
    std::vector<Step> steps;
  };
  // A normalised duration is a share of the current state's length: 0.25 of idle's 2 s is 0.5 s.
  // After one 0.25 s frame idle stands at 0.25 / 2 = 0.125 and attack, already running, at 0.25 /
  // 1 = 0.25. The second frame ends the fade, and attack becomes current with the time it has
  // gathered, 0.5. The first case also shows that a clip that doesn't loop counts on past 1.
  const Case cases[] = {
      {"normalised 0: switch at the next step",
       false,
       0.0f,
       {{0, "idle", 0.0f, false, "", 0},
        {1, "attack", 0.25f, false, "", 0},
        {3, "attack", 1.0f, false, "", 0},
        {2, "attack", 1.5f, false, "", 0}}},
      {"normalised 0.25 of idle's 2 s: half a second",
       false,
       0.25f,
       {{1, "idle", 0.125f, true, "attack", 0.25f}, {1, "attack", 0.5f, false, "", 0}}},
      {"fixed 0.5 s",
       true,
       0.5f,
       {{1, "idle", 0.125f, true, "attack", 0.25f}, {1, "attack", 0.5f, false, "", 0}}},
      {"fixed 1 s",
       true,
       1.0f,
       {{3, "idle", 0.375f, true, "attack", 0.75f}, {1, "attack", 1.0f, false, "", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the controller again drops any state or fade left by the case before, so the cases
    // don't depend on their order.
    animator_->SetRuntimeAnimatorController(controller_.get());  // back to idle at 0
    if (c.fixed) {
      animator_->CrossFadeInFixedTime("attack", c.duration);
    } else {
      animator_->CrossFade("attack", c.duration);
    }
    for (const Step& step : c.steps) {
      player.Tick(step.frames, 0.25);
      const engine::AnimatorStateInfo current = animator_->GetCurrentAnimatorStateInfo(0);
      EXPECT_TRUE(current.IsName(step.current)) << current.name;
      EXPECT_FLOAT_EQ(current.normalizedTime, step.currentNormalized);
      EXPECT_EQ(animator_->IsInTransition(0), step.inTransition);
      const engine::AnimatorStateInfo next = animator_->GetNextAnimatorStateInfo(0);
      EXPECT_EQ(next.name, step.next);
      // Outside a fade the next state has an empty name, and its time is not compared.
      if (step.inTransition) {
        EXPECT_FLOAT_EQ(next.normalizedTime, step.nextNormalized);
      }
    }
  }
}

TEST_F(AnimatorTest, StatesAreFoundOnTheFirstLayerHoldingThem) {
  EXPECT_TRUE(animator_->HasState(0, "attack"));
  EXPECT_FALSE(animator_->HasState(1, "attack"));
  EXPECT_TRUE(animator_->HasState(1, Animator::StringToHash("wave")));
  EXPECT_FALSE(animator_->HasState(7, "wave"));
  // No layer is given, so the animator looks for one that has the state. One 0.25 s frame of the
  // 0.5 s clip then gives 0.5, while layer 0 stays in idle.
  animator_->Play("wave");  // layer 1 holds it
  player.Tick(1, 0.25);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(1).IsName("wave"));
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("idle"));
  // Both requests fail with a warning: the first name is on no layer, and attack exists but not on
  // the layer asked for.
  animator_->CrossFade("nothing", 0);
  animator_->Play("attack", 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "does not have a state named"), 2u);
  ASSERT_EQ(animator_->GetAnimationClips().size(), 3u);
  // Clips are listed in the order the controller was given them, idle, attack, wave.
  EXPECT_EQ(animator_->GetAnimationClips()[1], attack_.get());
}

TEST_F(AnimatorTest, SpeedScalesAndDisablingHolds) {
  animator_->SetSpeed(2);
  // Two frames of 0.25 s at speed 2 are 1 s of clip time, half of idle's 2 s.
  player.Tick(2, 0.25);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  animator_->SetEnabled(false);
  // A second passes while the animator is disabled, and the time must not move or be caught up
  // later: the last check finds just one more second, 0.5 + 1 / 2 = 1.
  player.Tick(4, 0.25);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  animator_->SetEnabled(true);
  animator_->SetSpeed(1);
  player.Tick(4, 0.25);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, OverridesReplaceClipsAndStatesPoseTheObject) {
  auto slowAttack = media_test::MakeAnimationClip(
      "attack_slow", 4.0f, false, {{{"property", "localScale.x"}, {"keys", {media_test::Key(0, 3)}}}});
  // The override wraps the fixture's controller: states and layers come from there, and only the
  // clip behind attack changes.
  auto skin = std::make_shared<engine::AnimatorOverrideController>("Skin", controller_);
  ASSERT_TRUE(skin->Set("attack", slowAttack));
  animator_->SetRuntimeAnimatorController(skin.get());
  EXPECT_TRUE(animator_->HasState(0, "attack"));
  animator_->Play("attack");
  player.Tick(1, 0.25);
  const engine::AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("attack"));
  EXPECT_FLOAT_EQ(info.length, 4.0f);
  // 0.25 s of the replacement's 4 s is 0.0625; the 1 s clip would have given 0.25. The state keeps
  // its name although the clip is called attack_slow.
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.0625f);
  // The curve's single key at time 0 holds 3, so the pose has that value at whatever time is
  // sampled.
  EXPECT_FLOAT_EQ(animator_->GetTransform()->GetLocalScale().x, 3.0f);
}

TEST_F(AnimatorTest, WithoutStoredStatesEveryClipIsAState) {
  // The empty machine makes the controller fall back to a single layer with the clips as states.
  // Attack is listed first so that the starting state is seen to follow the clip order.
  auto plain = std::make_shared<engine::AnimatorController>(
      "Plain", std::vector<std::shared_ptr<engine::AnimationClip>>{attack_, idle_}, nlohmann::json::object());
  auto* other = engine::GameObject::Create("Other")->AddComponent<Animator>();
  other->SetRuntimeAnimatorController(plain.get());
  ASSERT_EQ(other->GetLayerCount(), 1);
  EXPECT_EQ(other->GetLayerName(0), "Base Layer");
  EXPECT_TRUE(other->HasState(0, "idle"));
  EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("attack"));
  // Entries of the wrong type are passed over: the layer 3, the state named 5 and the state 7.
  // Idle survives and its unusable speed counts as 1, so 0.5 s of 2 s gives 0.25 below.
  auto broken = std::make_shared<engine::AnimatorController>(
      "Broken", std::vector<std::shared_ptr<engine::AnimationClip>>{idle_},
      nlohmann::json::parse(
          R"({"layers": [3, {"states": [{"name": 5}, {"name": "idle", "speed": "x"}, 7]}]})"));
  other->SetRuntimeAnimatorController(broken.get());
  ASSERT_EQ(other->GetLayerCount(), 1);
  EXPECT_TRUE(other->HasState(0, "idle"));
  player.Tick(1, 0.5);
  EXPECT_FLOAT_EQ(other->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, WithoutAControllerThereIsNoState) {
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<Animator>();
  EXPECT_EQ(bare->GetRuntimeAnimatorController(), nullptr);
  EXPECT_EQ(bare->GetLayerCount(), 0);
  // With no controller the request has nothing to act on, and the tick and the queries after it
  // must still work and report empty results.
  bare->CrossFade("idle", 0);
  player.Tick(1, 0.25);
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
  EXPECT_FALSE(bare->IsInTransition(0));
  EXPECT_TRUE(bare->GetAnimationClips().empty());
}

TEST_F(AnimatorTest, ADestroyedControllerLeavesNoState) {
  animator_->Play("attack");
  player.Tick(1, 0.25);
  // The animator doesn't own its controller, so dropping the fixture's pointer destroys it in
  // mid-play. The next tick has to run with the states gone.
  controller_.reset();
  player.Tick(1, 0.25);
  EXPECT_EQ(animator_->GetRuntimeAnimatorController(), nullptr);
  EXPECT_EQ(animator_->GetCurrentAnimatorStateInfo(0).name, "");
}

}  // namespace
