// The clip-list animation component as the clip player and the script bridge read it, and curves.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/media/Media.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using engine::Animation;

// Gives each test a player and an object whose component holds two clips: "pop", one second long
// and played once, and "spin", half a second long and looping. The component receives raw
// pointers, so the shared pointers here keep the clips alive during the test.
class AnimationTest : public ::testing::Test {
 protected:
  AnimationTest() {
    // x from 0 to 10 in a straight line over the clip's second.
    const nlohmann::json slide = {{{"property", "localPosition.x"},
                                   {"keys",
                                    {{{"time", 0}, {"value", 0}, {"outTangent", 10}},
                                     {{"time", 1}, {"value", 10}, {"inTangent", 10}}}}}};
    // Both tangents are 10, the slope from 0 to 10 over one second, which makes the curve between
    // the keys a straight line: at 0.5 s x is 5.
    pop_ = media_test::MakeAnimationClip("pop", 1.0f, false, slide);
    spin_ = media_test::MakeAnimationClip("spin", 0.5f, true);
    animation_ = engine::GameObject::Create("Widget")->AddComponent<Animation>();
    animation_->AddClip(pop_.get(), "pop");
    animation_->AddClip(spin_.get(), "spin");
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::shared_ptr<engine::AnimationClip> pop_, spin_;
  Animation* animation_ = nullptr;
};

TEST_F(AnimationTest, AOneShotClipPlaysForItsLength) {
  struct Case {
    const char* clip;
    int frames;  // of 0.25 s
    bool playing;
    float time;
  };
  // A one-shot clip that reaches its length stops and rewinds: four frames make 1.0 s, so "pop"
  // reads 0. A looping clip's time is not wrapped: nine frames of "spin" read 2.25 although the
  // clip lasts 0.5 s. With 0 frames the state is checked straight after Play.
  const Case cases[] = {{"pop", 0, true, 0},     {"pop", 3, true, 0.75f},  {"pop", 4, false, 0},
                        {"spin", 4, true, 1.0f}, {"spin", 9, true, 2.25f}, {"none", 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip << " frames " << c.frames);
    // The cases share one component. Without the rewind the second "spin" case would go on from
    // 1.0 and not reach the 2.25 it expects.
    animation_->Stop();
    const bool known = animation_->Play(c.clip);
    // Play reports whether the name is known, so its answer has to match the presence of a state.
    // "none" has neither, and its time is not checked.
    EXPECT_EQ(known, animation_->GetState(c.clip) != nullptr);
    player.Tick(c.frames, 0.25);
    EXPECT_EQ(animation_->IsPlaying(c.clip), c.playing);
    EXPECT_EQ(animation_->IsPlaying(), c.playing);
    if (engine::AnimationState* state = animation_->GetState(c.clip)) {
      EXPECT_FLOAT_EQ(state->GetTime(), c.time);
    }
  }
}

TEST_F(AnimationTest, PlayStopsTheOthersAndKeepsARunningClip) {
  animation_->Play("spin");
  player.Tick(1, 0.25);
  // Playing a clip that is already running does not restart it, so the time stays at 0.25.
  animation_->Play("spin");
  EXPECT_FLOAT_EQ(animation_->GetState("spin")->GetTime(), 0.25f);
  animation_->Play("pop");
  EXPECT_FALSE(animation_->IsPlaying("spin"));
  EXPECT_TRUE(animation_->IsPlaying("pop"));
}

TEST_F(AnimationTest, ResetToTheFirstFrameAndHoldStill) {
  // Play, time 0, sample once, disable: the object shows the first frame and stays still.
  engine::Transform* transform = animation_->GetTransform();
  animation_->Play("pop");
  player.Tick(2, 0.25);
  EXPECT_NEAR(transform->GetLocalPosition().x, 5.0f, 1e-4f);
  engine::AnimationState* state = animation_->GetState("pop");
  state->SetTime(0);
  // Applies the pose at once, without a tick. It has to follow SetTime, or the object would be
  // posed at the old time of 0.5 s.
  animation_->Sample();
  state->SetEnabled(false);
  EXPECT_NEAR(transform->GetLocalPosition().x, 0.0f, 1e-6f);
  // Had the clip still been running, these three frames would have moved x to 7.5.
  player.Tick(3, 0.25);
  EXPECT_NEAR(transform->GetLocalPosition().x, 0.0f, 1e-6f);
  EXPECT_FALSE(animation_->IsPlaying("pop"));
  EXPECT_FLOAT_EQ(state->GetTime(), 0.0f);
}

TEST_F(AnimationTest, ClipsAreAddedReplacedAndRemovedByName) {
  EXPECT_EQ(animation_->GetClipCount(), 2);
  animation_->AddClip(pop_.get(), "pop");  // the same name again: still one state
  EXPECT_EQ(animation_->GetClipCount(), 2);
  // A null clip is ignored and creates no state under its name.
  animation_->AddClip(nullptr, "empty");
  EXPECT_EQ(animation_->GetClipCount(), 2);
  animation_->Play("pop");
  // Removing the clip that is playing also stops it, so nothing is left playing below.
  animation_->RemoveClip("pop");
  EXPECT_EQ(animation_->GetClip("pop"), nullptr);
  EXPECT_FALSE(animation_->IsPlaying());
  // Removal also works by the clip itself; after it the name is unknown and Play returns false.
  animation_->RemoveClip(spin_.get());
  EXPECT_EQ(animation_->GetClipCount(), 0);
  EXPECT_FALSE(animation_->Play("spin"));
}

TEST_F(AnimationTest, PerClipSpeedAndNormalisedTime) {
  engine::AnimationState* spin = animation_->GetState("spin");
  spin->SetSpeed(2);
  animation_->Play("spin");
  player.Tick(1, 0.25);
  // One frame of 0.25 s at speed 2 advances 0.5 s, the whole length of "spin", hence 1.0. Setting
  // 0.5 then gives half the length, 0.25 s.
  EXPECT_FLOAT_EQ(spin->GetNormalizedTime(), 1.0f);
  spin->SetNormalizedTime(0.5f);
  EXPECT_FLOAT_EQ(spin->GetTime(), 0.25f);
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyWhenEnabled) {
  engine::GameObject* object = engine::GameObject::Create("Auto");
  // The object stays inactive while it is set up, so that activating it happens with the default
  // clip already in place. No tick is needed before the clip counts as playing.
  object->SetActive(false);
  auto* animation = object->AddComponent<Animation>();
  animation->AddClip(pop_.get(), "pop");
  animation->SetDefaultClip(pop_.get());
  object->SetActive(true);
  EXPECT_TRUE(animation->IsPlaying("pop"));
  object->SetActive(false);
  EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, CurvesReachChildrenByPathAndSkipWhatDoesNotRead) {
  engine::GameObject* root = animation_->GetGameObject();
  engine::GameObject* arm = engine::GameObject::Create("arm", engine::GameObject::Create("body", root));
  // Paths lead from the animated object down through child names; an entry without a path means
  // the object itself. The unknown child, the unknown component w, the keys that are not a list
  // and the bare number are each skipped, and the other curves still apply.
  const nlohmann::json curves = nlohmann::json::parse(R"([
    {"path": "body/arm", "property": "localScale.y", "keys": [{"time": 0, "value": 2}]},
    {"path": "body/arm", "property": "localEulerAngles.z", "keys": [{"time": 0, "value": 90}]},
    {"path": "missing", "property": "localScale.x", "keys": [{"time": 0, "value": 7}]},
    {"property": "localPosition.w", "keys": [{"time": 0, "value": 7}]},
    {"property": "localPosition.z", "keys": "bad"},
    {"path": "body/arm", "property": "active", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]},
    42
  ])");
  auto pose = media_test::MakeAnimationClip("pose", 1.0f, false, curves);
  animation_->AddClip(pose.get(), "pose");
  animation_->Play("pose");
  animation_->Sample();
  EXPECT_FLOAT_EQ(arm->GetTransform()->GetLocalScale().y, 2.0f);
  EXPECT_NEAR(arm->GetTransform()->GetLocalEulerAngles().z, 90.0f, 1e-3f);
  // Neither of the two bad position curves, which address the root itself, may have moved it.
  EXPECT_EQ(root->GetTransform()->GetLocalPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_TRUE(arm->ActiveSelf());
  // 0.75 s is past the second key of "active" at 0.5 s, so its value 0 switches the arm off, while
  // the one-second clip is still running.
  player.Tick(3, 0.25);
  EXPECT_FALSE(arm->ActiveSelf());
}

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
  struct Case {
    float time, value;
  };
  const engine::AnimationCurve line = engine::AnimationCurve::Linear(0, 0, 2, 10);
  // The line rises by 5 per unit of time, so 0.5 gives 2.5. Outside the keys the nearest key's
  // value holds: -1 gives 0 and 3 gives 10.
  const Case cases[] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {2, 10}, {3, 10}};
  for (const Case& c : cases) EXPECT_NEAR(line.Evaluate(c.time), c.value, 1e-5f) << c.time;
  // A curve without keys evaluates to 0.
  EXPECT_EQ(engine::AnimationCurve().Evaluate(1), 0);
}

}  // namespace
