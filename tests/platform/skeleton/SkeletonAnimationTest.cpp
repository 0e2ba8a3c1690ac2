/*
 * Runs a skeleton component inside a ticking engine player and checks when its animation state
 * advances, restarts, is copied and goes away. The fixture gives each test a fresh object with the
 * hero data already set, so a valid state exists before any test body runs. Tests then queue an
 * animation, tick frames through Run, and compare completion events with the frame count or the
 * pose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "tests/platform/skeleton/SkeletonFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using skeleton::SkeletonAnimation;
using skeleton::TrackEntry;

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimationTest() {
    skeleton::RegisterSkeletonTypes();
    object = engine::GameObject::Create("hero");
    anim = object->AddComponent<SkeletonAnimation>();
    anim->SetSkeletonData(skeleton_test::MakeHero());
  }

  // Advances one quarter-second frame at a time. The counter rises before the tick, so a handler
  // called during it sees that frame's number, starting from 1.
  void Run(int count) {
    for (int i = 0; i < count; ++i) {
      ++frames;
      player.Tick(1, 0.25);
    }
  }

  engine::Player player;
  engine::GameObject* object = nullptr;
  SkeletonAnimation* anim = nullptr;
  int frames = 0;
};

TEST_F(SkeletonAnimationTest, PlaysInTheAnimationPhaseAndCompletesOncePerPass) {
  ASSERT_TRUE(anim->IsValid());
  std::vector<int> completions;
  anim->GetAnimationState()->OnComplete().Subscribe([&](TrackEntry&) { completions.push_back(frames); });
  anim->GetAnimationState()->SetAnimation(0, "walk", true);
  Run(8);
  // Walk lasts 1 second, or four frames of 0.25, so its passes end on frames 4 and 8.
  EXPECT_EQ(completions, (std::vector<int>{4, 8}));
  // The pose follows: walk rotates the arm 90 degrees over its second.
  Run(2);
  EXPECT_NEAR(anim->GetSkeleton()->FindBone("arm")->rotation, 45.0f, 1e-3);

  // Disabled: no time passes.
  anim->SetEnabled(false);
  Run(4);
  EXPECT_EQ(completions, (std::vector<int>{4, 8}));
  anim->SetEnabled(true);
  Run(2);
  // The counter went on to 14 while the component was disabled, but the track stayed half-way. Two
  // more frames finish the third pass, on frame 16.
  EXPECT_EQ(completions, (std::vector<int>{4, 8, 16}));
}

TEST_F(SkeletonAnimationTest, ReinitialiseMakesANewStateAndClearDropsIt) {
  skeleton::AnimationState* first = anim->GetAnimationState();
  int oldHandler = 0;
  first->OnComplete().Subscribe([&](TrackEntry&) { ++oldHandler; });
  first->SetAnimation(0, "jump", false);
  ASSERT_TRUE(anim->Initialize(true));
  EXPECT_NE(anim->GetAnimationState(), first);
  EXPECT_EQ(anim->GetAnimationState()->GetCurrent(0), nullptr);
  EXPECT_TRUE(anim->Initialize(false));  // keeps the state it has
  // One second is twice the length of jump, so the old handler would have fired if the replaced
  // state were still being updated.
  Run(4);
  EXPECT_EQ(oldHandler, 0);

  anim->ClearSkeletonData();
  EXPECT_FALSE(anim->IsValid());
  EXPECT_EQ(anim->GetAnimationState(), nullptr);
  Run(1);
}

TEST_F(SkeletonAnimationTest, StartingSettingsAndCopies) {
  test_support::ConsoleCapture console(false);
  auto& playback = anim->GetPlayback();
  playback.initialSkinName = "gold";
  playback.startingAnimation = "walk";
  playback.startingLoop = true;
  anim->SetColor({1, 0, 0, 1});
  // The fixture has already made a state, so a forced initialise is needed for the settings above
  // to take effect.
  anim->Initialize(true);
  EXPECT_EQ(anim->GetSkeleton()->GetSkin()->GetName(), "gold");
  EXPECT_EQ(anim->GetAnimationState()->GetCurrent(0)->GetAnimation().name, "walk");

  engine::GameObject* copy = engine::Instantiate(object);
  auto* copied = copy->GetComponent<SkeletonAnimation>();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(copied->IsValid());  // made its own at Awake
  EXPECT_NE(copied->GetAnimationState(), anim->GetAnimationState());
  EXPECT_EQ(copied->GetSkeletonData(), anim->GetSkeletonData());
  EXPECT_EQ(copied->GetColor().g, 0.0f);
  EXPECT_EQ(copied->GetAnimationState()->GetCurrent(0)->GetAnimation().name, "walk");

  playback.startingAnimation = "fly";
  anim->Initialize(true);
  EXPECT_TRUE(console.Contains("has no animation fly"));

  // A handler that destroys the object mid-update is safe.
  engine::Ref<engine::GameObject> alive = object;
  anim->GetAnimationState()->OnComplete().Subscribe([&](TrackEntry&) { engine::DestroyImmediate(object); });
  anim->GetAnimationState()->SetAnimation(0, "jump", false);
  // Jump lasts 0.5 seconds, so the handler destroys the object on the second frame and the third
  // runs without it.
  Run(3);
  EXPECT_FALSE(alive);
}

}  // namespace
