// The animator-state player and the clip player: completion checks, callbacks run once, the
// clip kept when a name has no clip, and the object hidden at the end of a clip.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/AnimationClipPlayer.h"
#include "panels/AnimatorStatePlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/media/Animator.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

using ClubFramework::AnimationClipPlayer;
using ClubFramework::AnimatorStatePlayer;

// Built-in clips "Anim/pop" (0.5 s) and "Anim/spin" (0.25 s), played once; a controller whose
// state "Open" takes 1 second and loops.
class AnimationPlayersTest : public ::testing::Test {
 protected:
  // The constructor body runs after the members below exist, so `builtin` already names a real
  // directory and `player` is there before a test creates objects.
  AnimationPlayersTest() {
    std::filesystem::create_directories(builtin.Path() / "Anim");
    for (const auto& [name, length] : {std::pair{"pop", 0.5}, std::pair{"spin", 0.25}}) {
      // The stream is a temporary that closes at the end of the statement, so each clip is
      // complete on disk before the resource root points at it.
      std::ofstream(builtin.Path() / "Anim" / (std::string(name) + ".anim"))
          << nlohmann::json{{"length", length}, {"wrapMode", "once"}, {"legacy", true}}.dump();
    }
    engine::Resources::SetRoot(builtin.Path());
    auto open = std::make_shared<engine::AnimationClip>("open", 1.0f, 30.0f, engine::WrapMode::Loop, false,
                                                        nlohmann::json::object());
    // Both states name the same clip, so "Open" takes its 1 second from the length of "open" and
    // differs from "Idle" by name alone.
    controller = std::make_shared<engine::AnimatorController>(
        "door", std::vector<std::shared_ptr<engine::AnimationClip>>{open},
        nlohmann::json{{"states", {{{"name", "Idle"}, {"clip", "open"}}, {{"name", "Open"}, {"clip", "open"}}}}});
  }
  // The root is static and would carry over into later tests. This body runs before the members
  // are destroyed, so the root is cleared while `builtin` still exists.
  ~AnimationPlayersTest() override { engine::Resources::SetRoot({}); }

  test_support::TempDir builtin;
  test_support::ConsoleCapture console{false};
  engine::Player player;
  // The animator is handed a raw pointer from this, so the fixture holds the owning reference.
  std::shared_ptr<engine::AnimatorController> controller;
};

TEST_F(AnimationPlayersTest, AStateCallsBackOnceWhenItHasPlayedThrough) {
  engine::GameObject* door = engine::GameObject::Create("door");
  door->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller.get());
  auto* player_ = door->AddComponent<AnimatorStatePlayer>();
  int ended = 0;
  player_->m_CallBack = [&] { ++ended; };
  ASSERT_NE(player_->SetState("Open"), nullptr);
  player_->Play();
  // Nine frames of 0.1 s give 0.9 s, one frame short of the end.
  player.Tick(9, 0.1f);
  EXPECT_EQ(ended, 0) << "0.9 s into a 1 s state";
  EXPECT_FALSE(player_->IsDone());
  // Twelve frames give 1.2 s, which passes the 1 s mark with room for the rounding of 0.1f.
  player.Tick(3, 0.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player_->m_CallBack);
  // Two more seconds are two more passes of the looping state, so a callback that was still set
  // would raise the count.
  player.Tick(20, 0.1f);
  EXPECT_EQ(ended, 1) << "the state loops on; the callback is gone";

  // Stop disables the animator and keeps the callback for a later play.
  player_->m_CallBack = [&] { ++ended; };
  player_->Stop();
  EXPECT_FALSE(door->GetComponent<engine::Animator>()->IsEnabled());
  EXPECT_TRUE(player_->m_CallBack);
}

TEST_F(AnimationPlayersTest, WithoutControllerTheCallbackRunsInTheNextFrame) {
  engine::GameObject* plain = engine::GameObject::Create("plain");
  auto* player_ = plain->AddComponent<AnimatorStatePlayer>();
  int ended = 0;
  player_->m_CallBack = [&] { ++ended; };
  engine::Animator* animator = player_->SetState("Open");
  ASSERT_NE(animator, nullptr) << "an animator is added";
  // Disabled by hand first, since otherwise the check after Play would hold even if Play did
  // nothing.
  animator->SetEnabled(false);
  player_->Play();
  EXPECT_TRUE(animator->IsEnabled()) << "Play only enables it";
  // Play must return before the callback runs, so a caller can still finish its own work after
  // calling it. The count moves in the next tick.
  EXPECT_EQ(ended, 0);
  player.Tick(1);
  EXPECT_EQ(ended, 1);
  player.Tick(3);
  EXPECT_EQ(ended, 1);
}

TEST_F(AnimationPlayersTest, AClipPlaysHidesItsObjectAndCallsBackOnce) {
  engine::GameObject* banner = engine::GameObject::Create("banner");
  // Starting hidden makes the ActiveSelf check below show that Play itself brings the object up.
  banner->SetActive(false);
  auto* clips = banner->AddComponent<AnimationClipPlayer>();
  int ended = 0;
  clips->m_CallBack = [&] { ++ended; };
  ASSERT_NE(clips->LoadClip("pop"), nullptr);
  clips->Play();
  EXPECT_TRUE(banner->ActiveSelf());
  player.Tick(4, 0.1f);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(banner->ActiveSelf());
  // The ticks add up to 0.7 s against a clip of 0.5 s; the check before this stood at 0.4 s.
  player.Tick(3, 0.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(banner->ActiveSelf());

  // Shown again by other code: the ended play does not call back or hide it a second time.
  banner->SetActive(true);
  player.Tick(3, 0.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(banner->ActiveSelf());
}

TEST_F(AnimationPlayersTest, AMissingClipKeepsTheEarlierOneAndANameLoadsOnce) {
  engine::GameObject* banner = engine::GameObject::Create("banner");
  auto* clips = banner->AddComponent<AnimationClipPlayer>();
  EXPECT_EQ(clips->LoadClip("nothere"), nullptr);
  EXPECT_EQ(banner->GetComponent<engine::Animation>(), nullptr) << "nothing is added for a missing clip";
  // Without any clip the play is over at once.
  int ended = 0;
  clips->m_CallBack = [&] { ++ended; };
  // The object is active here, and a play without a clip ends like a finished one: the next tick
  // runs the callback and also hides the object.
  clips->Play();
  player.Tick(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(banner->ActiveSelf());

  engine::Animation* animation = clips->LoadClip("pop");
  ASSERT_NE(animation, nullptr);
  // The same component comes back and the count stays 1, so asking for a loaded name again adds no
  // second copy.
  EXPECT_EQ(clips->LoadClip("pop"), animation);
  EXPECT_EQ(animation->GetClipCount(), 1);
  EXPECT_EQ(clips->LoadClip("nothere"), nullptr);
  EXPECT_EQ(clips->GetClipName(), "pop");
  clips->Play();
  EXPECT_TRUE(animation->IsPlaying("pop")) << "the earlier clip plays";
  // The swap happens while "pop" is playing, and the count of 1 shows that the old clip is taken
  // off the component.
  clips->LoadClip("spin");
  EXPECT_EQ(animation->GetClipCount(), 1) << "the new clip replaces the old one";
  EXPECT_EQ(clips->GetClipName(), "spin");
}

}  // namespace
}  // namespace club::test
