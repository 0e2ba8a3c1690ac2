#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "tests/platform/skeleton/SkeletonFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using skeleton::AnimationState;
using skeleton::TrackEntry;

// Records every notice of a state as "kind:animation", with the update it happened in.
class AnimationStateTest : public ::testing::Test {
 protected:
  AnimationStateTest() : data(skeleton_test::MakeHero()), state(std::make_shared<AnimationState>(data)) {
    auto note = [this](const char* kind) {
      return [this, kind](TrackEntry& e) { log.push_back(Tag(kind, e)); };
    };
    state->OnStart().Subscribe(note("start"));
    state->OnInterrupt().Subscribe(note("interrupt"));
    state->OnEnd().Subscribe(note("end"));
    state->OnComplete().Subscribe(note("complete"));
    state->OnEvent().Subscribe([this](TrackEntry& e, const skeleton::Event& ev) {
      log.push_back(Tag("event", e) + "/" + ev.stringValue);
    });
  }

  std::string Tag(const char* kind, const TrackEntry& e) const {
    return std::to_string(updates) + " " + kind + ":" + e.GetAnimation().name;
  }

  void Run(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      ++updates;
      state->Update(dt);
    }
  }

  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::shared_ptr<skeleton::SkeletonData> data;
  std::shared_ptr<AnimationState> state;
  std::vector<std::string> log;
  int updates = 0;
};

TEST_F(AnimationStateTest, LoopingAnimationCompletesOncePerPassAtItsEnd) {
  auto entry = state->SetAnimation(0, "walk", true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"0 start:walk"}));
  Run(12, 0.25f);  // three passes of one second
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"1 event:walk/left", "2 event:walk/right", "4 complete:walk",
                                      "5 event:walk/left", "6 event:walk/right", "8 complete:walk",
                                      "9 event:walk/left", "10 event:walk/right", "12 complete:walk"}));
  EXPECT_EQ(entry->GetCompletedPasses(), 3);
  EXPECT_DOUBLE_EQ(entry->GetAnimationTime(), 0.0);

  // One long update that spans two pass ends completes twice, keys and ends in time order.
  Run(1, 2.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"13 event:walk/left", "13 event:walk/right", "13 complete:walk",
                                              "13 event:walk/left", "13 event:walk/right", "13 complete:walk",
                                              "13 event:walk/left"}));
}

TEST_F(AnimationStateTest, OneShotAnimationCompletesOnceAndStaysCurrent) {
  auto entry = state->SetAnimation(0, "walk", false);
  Take();
  Run(3, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"1 event:walk/left", "2 event:walk/right"}));
  Run(1, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"4 complete:walk"}));
  Run(8, 0.25f);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(state->GetCurrent(0), entry);
  EXPECT_DOUBLE_EQ(entry->GetAnimationTime(), 1.0);
  EXPECT_DOUBLE_EQ(entry->GetAnimationEnd(), 1.0);
  EXPECT_TRUE(entry->IsComplete());
}

TEST_F(AnimationStateTest, EndTimeDecidesWhenAPassCompletes) {
  auto entry = state->SetAnimation(0, "idle", true);
  EXPECT_DOUBLE_EQ(entry->GetAnimationEnd(), 2.0);
  entry->SetAnimationEnd(0.5);
  Take();
  Run(4, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"2 complete:idle", "4 complete:idle"}));

  // A zero-length loop completes on every update, a zero-length one-shot once.
  state->SetAnimation(0, "blink", true);
  Take();
  Run(2, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"5 complete:blink", "6 complete:blink"}));
  state->SetAnimation(1, "blink", false);
  Take();
  Run(2, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"7 complete:blink", "7 complete:blink", "8 complete:blink"}));
}

TEST_F(AnimationStateTest, SetAnimationReplacesTheTrackAndDropsItsQueue) {
  auto walk = state->SetAnimation(0, "walk", true);
  auto queued = state->AddAnimation(0, "idle", true, 0);
  Run(1, 0.25f);
  Take();
  auto idle = state->SetAnimation(0, "idle", false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"1 interrupt:walk", "1 end:walk", "1 start:idle"}));
  EXPECT_EQ(state->GetCurrent(0), idle);
  EXPECT_TRUE(walk->HasEnded());
  EXPECT_EQ(walk->GetNext(), nullptr);
  EXPECT_FALSE(queued->IsPlaying());
  Run(8, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"9 complete:idle"}));  // the dropped entry never starts

  // Tracks are independent; clearing ends everything.
  state->SetAnimation(2, "walk", true);
  EXPECT_EQ(state->GetTrackCount(), 3);
  EXPECT_EQ(state->GetCurrent(1), nullptr);
  Take();
  state->ClearTracks();
  EXPECT_EQ(Take(), (std::vector<std::string>{"9 end:idle", "9 end:walk"}));
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_THROW(state->SetAnimation(0, "run", true), std::invalid_argument);
  EXPECT_THROW(state->SetAnimation(-1, "walk", true), std::invalid_argument);
  EXPECT_THROW(state->SetAnimation(AnimationState::kMaxTracks + 1, "walk", true), std::invalid_argument);
}

TEST_F(AnimationStateTest, QueuedAnimationFollowsAtThePassEnd) {
  state->SetAnimation(0, "walk", true);
  Run(2, 0.25f);
  auto idle = state->AddAnimation(0, "idle", false, 0);
  EXPECT_DOUBLE_EQ(idle->GetDelay(), 1.0);  // the end of walk's current pass
  Take();
  Run(2, 0.25f);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"4 complete:walk", "4 interrupt:walk", "4 end:walk", "4 start:idle"}));
  EXPECT_EQ(state->GetCurrent(0), idle);

  // A positive delay is the previous entry's track time; the time left over carries on.
  auto jump = state->AddAnimation(0, "jump", false, 0.3f);
  Run(1, 0.5f);
  EXPECT_EQ(state->GetCurrent(0), jump);
  EXPECT_NEAR(jump->GetTrackTime(), 0.2, 1e-6);
}

TEST_F(AnimationStateTest, MixTableSetsTheFadeAndTheReplacedEntryFadesOut) {
  skeleton::Skeleton body(data);
  auto walk = state->SetAnimation(0, "walk", true);
  Run(2, 0.25f);  // walk at 0.5 s: arm rotated 45 degrees
  auto jump = state->SetAnimation(0, "jump", false);
  EXPECT_FLOAT_EQ(jump->GetMixDuration(), 0.25f);
  EXPECT_EQ(jump->GetMixingFrom(), walk);
  EXPECT_FALSE(walk->HasEnded());
  Take();

  Run(1, 0.125f);  // half-way through the fade
  body.SetBonesToSetupPose();
  state->Apply(body);
  const skeleton::Bone& arm = *body.FindBone("arm");
  EXPECT_NEAR(arm.rotation, 0.5f * (0.625f * 90.0f), 1e-3);  // walk at 0.625 s, faded by half
  EXPECT_NEAR(arm.y, 0.5f * 2.5f, 1e-3);                     // jump at 0.125 s (10 per 0.5 s), half in
  EXPECT_TRUE(Take().empty());

  Run(1, 0.125f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"4 end:walk"}));
  EXPECT_EQ(jump->GetMixingFrom(), nullptr);

  // No entry in the table: the default mix (0 here) replaces at once.
  auto idle = state->SetAnimation(0, "idle", true);
  EXPECT_FLOAT_EQ(idle->GetMixDuration(), 0.0f);
  EXPECT_EQ(idle->GetMixingFrom(), nullptr);
  // The table is shared through the data: a new state reads a mix set through this one.
  state->GetMixTable().SetMix("idle", "walk", 0.5f);
  AnimationState other(data);
  other.SetAnimation(0, "idle", true);
  EXPECT_FLOAT_EQ(other.SetAnimation(0, "walk", true)->GetMixDuration(), 0.5f);
  // A queued entry takes its mix from the entry before it and starts that much earlier.
  auto queued = state->AddAnimation(0, "walk", true, 0);
  EXPECT_FLOAT_EQ(queued->GetMixDuration(), 0.5f);
  EXPECT_DOUBLE_EQ(queued->GetDelay(), 1.5);
}

TEST_F(AnimationStateTest, HandlersMayChangeTheStateAndUnsubscribeThemselves) {
  // A one-shot completion handler that plays the next animation, as widgets do.
  int calls = 0;
  int id = 0;
  id = state->OnComplete().Subscribe([&](TrackEntry&) {
    ++calls;
    state->OnComplete().Unsubscribe(id);
    state->SetAnimation(0, "idle", true);
    // Subscribed during the dispatch: waits for the next completion.
    state->OnComplete().Subscribe([&](TrackEntry& e) { log.push_back("late:" + e.GetAnimation().name); });
  });
  state->SetAnimation(0, "jump", false);
  Take();
  Run(2, 0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"2 complete:jump", "2 interrupt:jump", "2 end:jump", "2 start:idle"}));
  Run(8, 0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"10 complete:idle", "late:idle"}));
  EXPECT_FALSE(state->OnComplete().Unsubscribe(id));
}

TEST_F(AnimationStateTest, EntryHandlersRunFirstAndAThrowingHandlerIsLogged) {
  test_support::ConsoleCapture console(false);
  auto entry = state->SetAnimation(0, "jump", false);
  entry->OnComplete().Subscribe([&](TrackEntry&) { log.push_back("entry"); });
  entry->OnComplete().Subscribe([](TrackEntry&) { throw std::runtime_error("handler failed"); });
  Take();
  Run(2, 0.25f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"entry", "2 complete:jump"}));
  EXPECT_TRUE(console.Contains("handler failed"));
}

TEST_F(AnimationStateTest, TimeScalesAndBadTimes) {
  auto entry = state->SetAnimation(0, "walk", false);
  state->SetTimeScale(2);
  entry->SetTimeScale(0.5f);
  Run(1, 0.5f);
  EXPECT_DOUBLE_EQ(entry->GetTrackTime(), 0.5);
  state->Update(std::nanf(""));
  state->Update(-1.0f);
  EXPECT_DOUBLE_EQ(entry->GetTrackTime(), 0.5);
  entry->SetTimeScale(-3);
  EXPECT_FLOAT_EQ(entry->GetTimeScale(), 0.0f);
}

}  // namespace
