// Time, loops, controls, kill and complete, targets and the package's update.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using tween::LoopType;

// One row of the loop table. The length of expected also sets how many frames the test runs, so it
// must reach the tween's completion.
struct LoopCase {
  LoopType type;
  int loops;
  std::vector<float> expected;  // after every 0.25 s frame
  int stepCompletes;
};

class LoopTest : public ::testing::TestWithParam<LoopCase> {};

// A loop lasts four frames and covers 10 units, so a linear tween moves 2.5 a frame.
// OnStepComplete is counted for the final loop too, alongside the single OnComplete.
TEST_P(LoopTest, LoopsRunAsTheirTypeSays) {
  engine::Player player;
  float v = 0;
  int steps = 0, completes = 0;
  auto t = tween::ToValue(v, 10.0f, 1.0f);
  t->SetEase(tween::Ease::Linear).SetLoops(GetParam().loops, GetParam().type);
  t->OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
  for (std::size_t i = 0; i < GetParam().expected.size(); ++i) {
    player.Tick(1, 0.25);
    EXPECT_NEAR(v, GetParam().expected[i], 1e-4) << "frame " << i + 1;
  }
  EXPECT_EQ(steps, GetParam().stepCompletes);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());  // auto-kill
}

// A frame that lands exactly on a loop's end already belongs to the next loop: Restart shows 0 at
// the fourth frame, and 10 only when no loop is left. Yoyo ends at 0 after two loops and at 10
// after three. Incremental starts its second loop from 10. A ninth entry checks that the value
// stays put after the auto-kill.
INSTANTIATE_TEST_SUITE_P(
    Types, LoopTest,
    ::testing::Values(LoopCase{LoopType::Restart, 2, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10, 10}, 2},
                      LoopCase{LoopType::Yoyo, 2, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}, 2},
                      LoopCase{
                          LoopType::Yoyo, 3, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}, 3},
                      LoopCase{LoopType::Incremental, 2, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 20}, 2}));

TEST(TweenTest, YoyoRunsTheEaseBackwardsAndInfiniteLoopsNeverComplete) {
  engine::Player player;
  float v = 0, w = 0;
  int completes = 0;
  tween::ToValue(v, 1.0f, 1.0f)->SetEase(tween::Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  auto forever = tween::ToValue(w, 1.0f, 0.5f);
  forever->SetEase(tween::Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
  player.Tick(5, 0.25);  // 0.25 s into the second (backward) loop
  // The backward loop mirrors time, not the value: 0.25 s in, the ease is read at 0.75, giving
  // 0.5625. Running the ease forwards from the end would give 1 - 0.0625 = 0.9375.
  EXPECT_NEAR(v, 0.75f * 0.75f, 1e-6);
  EXPECT_NEAR(w, 0.5f, 1e-6);
  player.Tick(40, 0.25);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(forever->IsActive());
  // 45 frames of 0.25 s are 11.25 s, which is 22.5 loops of half a second.
  EXPECT_EQ(forever->GetCompletedLoops(), 22);
  // Zero-length loops without end take one loop per update instead of spinning.
  float z = 0;
  int zsteps = 0;
  tween::ToValue(z, 3.0f, 0)->SetLoops(-1).OnStepComplete([&] { ++zsteps; });
  player.Tick(3, 0.25);
  EXPECT_EQ(zsteps, 3);
  EXPECT_EQ(z, 3.0f);
}

TEST(TweenTest, DelayStartValuesRelativeFromAndSpeedBased) {
  engine::Player player;
  float a = 5, b = 5, c = 5, d = 0;
  std::vector<std::string> journal;
  auto late = tween::ToValue(a, 10.0f, 1.0f);
  // The start value is read when the delay ends, not at creation. The variable is 5 here and is
  // set to 6 before the first frame, so the tween runs from 6 to 10.
  late->SetEase(tween::Ease::Linear).SetDelay(0.5f).OnStart([&] { journal.push_back("start"); });
  // The end value counts as an offset: 5 to 7, which is 6.5 after 0.75 s.
  tween::ToValue(b, 2.0f, 1.0f)->SetRelative().SetEase(tween::Ease::Linear);
  tween::ToValue(c, 1.0f, 1.0f)->From().SetEase(tween::Ease::Linear);
  EXPECT_EQ(c, 1.0f);  // From puts the value at the end value at once
  tween::ToValue(d, 20.0f, 10.0f)->SetSpeedBased().SetEase(tween::Ease::Linear);  // 10 units/s: 2 s
  a = 6;
  player.Tick(1, 0.25);
  EXPECT_TRUE(journal.empty());
  player.Tick(1, 0.25);  // the delay is over: the start value is read now
  EXPECT_EQ(journal, std::vector<std::string>{"start"});
  EXPECT_EQ(a, 6.0f);
  player.Tick(1, 0.25);
  EXPECT_NEAR(a, 6 + 4 * 0.25f, 1e-5);
  EXPECT_NEAR(b, 5 + 2 * 0.75f, 1e-5);
  // From swaps the ends, so the value climbs from 1 back to the 5 it held: 4 after three quarters.
  EXPECT_NEAR(c, 1 + 4 * 0.75f, 1e-5);
  EXPECT_NEAR(d, 7.5f, 1e-5);
}

TEST(TweenTest, KillAndCompleteSemantics) {
  engine::Player player;
  std::vector<std::string> journal;
  float v = 0;
  // Makes a callback that logs a word. The word is captured by value because the parameter is gone
  // once this lambda returns, while the journal is captured by reference so that the entries land
  // in the test's own list.
  auto record = [&](std::string what) { return [&journal, what] { journal.push_back(what); }; };

  auto killed = tween::ToValue(v, 10.0f, 1.0f);
  killed->SetEase(tween::Ease::Linear).OnComplete(record("complete")).OnKill(record("kill"));
  player.Tick(1, 0.25);
  killed->Kill();
  // Kill raises OnKill during the call itself, with no frame in between, and leaves OnComplete
  // out.
  EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
  EXPECT_NEAR(v, 2.5f, 1e-5);  // stays where it was
  player.Tick(2, 0.25);
  EXPECT_NEAR(v, 2.5f, 1e-5);
  killed->Play();  // controls on a dead tween do nothing
  killed->Complete();
  EXPECT_EQ(journal.size(), 1u);

  journal.clear();
  float w = 0;
  auto completed = tween::ToValue(w, 10.0f, 1.0f);
  completed->SetLoops(3).OnStepComplete(record("step")).OnComplete(record("complete")).OnKill(record("kill"));
  completed->Kill(true);  // complete first, even before it started
  EXPECT_EQ(w, 10.0f);
  // Completing jumps straight over the three loops, so no "step" is logged on the way.
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "kill"}));

  // Complete without auto-kill keeps the tween; backwards it returns to the start and rewinds.
  journal.clear();
  float x = 0;
  auto kept = tween::ToValue(x, 8.0f, 1.0f);
  kept->SetAutoKill(false)
      .SetEase(tween::Ease::Linear)
      .OnComplete(record("complete"))
      .OnRewind(record("rewind"));
  player.Tick(1, 0.25);
  kept->Complete();
  EXPECT_EQ(x, 8.0f);
  EXPECT_TRUE(kept->IsActive());
  EXPECT_TRUE(kept->IsComplete());
  kept->PlayBackwards();
  player.Tick(2, 0.25);
  EXPECT_NEAR(x, 4.0f, 1e-5);
  // Four units remain, which takes two frames. At the start the tween raises OnRewind once and
  // stops, and the third frame changes nothing. It is still alive, so PlayForward can run it again
  // from 0.
  player.Tick(3, 0.25);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "rewind"}));
  EXPECT_FALSE(kept->IsPlaying());
  kept->PlayForward();
  player.Tick(1, 0.25);
  EXPECT_NEAR(x, 2.0f, 1e-5);
}

TEST(TweenTest, PauseRestartRewindAndIndependentUpdate) {
  engine::Player player;
  float v = 0, u = 0;
  auto t = tween::ToValue(v, 4.0f, 1.0f);
  t->SetEase(tween::Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
  // Two frames pass in the delay, and the third moves the value a quarter of the way to 4.
  player.Tick(3, 0.25);
  EXPECT_NEAR(v, 1.0f, 1e-5);
  t->Pause();
  player.Tick(2, 0.25);
  EXPECT_NEAR(v, 1.0f, 1e-5);
  t->Play();
  player.Tick(1, 0.25);
  EXPECT_NEAR(v, 2.0f, 1e-5);
  t->Restart();  // back to the start, the delay runs again
  EXPECT_EQ(v, 0.0f);
  player.Tick(2, 0.25);
  EXPECT_EQ(v, 0.0f);
  player.Tick(1, 0.25);
  EXPECT_NEAR(v, 1.0f, 1e-5);
  // Goes back to the start like Restart but leaves the tween stopped, so the frames after it do
  // not move the value.
  t->Rewind();
  EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(t->IsPlaying());
  player.Tick(4, 0.25);
  EXPECT_EQ(v, 0.0f);

  // Game time stopped: only the independent tween moves.
  tween::ToValue(u, 4.0f, 1.0f)->SetEase(tween::Ease::Linear).SetUpdate(true);
  t->Restart(false);
  engine::Time::SetTimeScale(0);
  player.Tick(2, 0.25);
  EXPECT_EQ(v, 0.0f);
  EXPECT_NEAR(u, 2.0f, 1e-5);
  // The time scale is set through a static call and not on the player, so it is put back to 1
  // before the test ends.
  engine::Time::SetTimeScale(1);
}

class Probe : public engine::MonoBehaviour {};

TEST(TweenTest, TargetsIdsAndDeadTargets) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  float va = 0, vb = 0, vc = 0;
  int callbacks = 0;
  auto ta = tween::ToValue(va, 1.0f, 1.0f);
  // Updates and the kill share one counter, so a count that stays at 1 after the target's death
  // proves that neither callback ran.
  ta->SetTarget(a).SetId("move").OnUpdate([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  auto tb = tween::ToValue(vb, 1.0f, 1.0f);
  tb->SetTarget(b).SetId("move");
  auto tc = tween::ToValue(vc, 1.0f, 1.0f);
  tc->SetTarget(b);
  tween::TweenManager& package = tween::TweenManager::Get();
  EXPECT_EQ(package.GetTweens(b).size(), 2u);
  EXPECT_EQ(package.Pause(b), 2);
  // Paused tweens still belong to the target but do not count as tweening.
  EXPECT_FALSE(package.IsTweening(b));
  // The count covers the tweens that carry the id, including the one on a, which was never paused.
  // The third tween has no id and stays paused.
  EXPECT_EQ(package.PlayById("move"), 2);
  EXPECT_EQ(package.KillById("nothing"), 0);
  // Takes both tweens of b, the resumed one and the paused one.
  EXPECT_EQ(package.Kill(b), 2);
  EXPECT_FALSE(tb->IsActive());
  player.Tick(1, 0.25);
  EXPECT_EQ(callbacks, 1);
  // The target dies: the tween is dropped at the next update without a callback.
  engine::DestroyImmediate(a);
  player.Tick(1, 0.25);
  EXPECT_FALSE(ta->IsActive());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(package.GetActiveCount(), 0u);
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
}

TEST(TweenTest, FailingSetterAndKillsFromCallbacksAreSafe) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  float v = 0;
  int completes = 0;
  // The setter throws at the first update. The tween is then ended without OnComplete, and the
  // exception is logged once instead of leaving Tick.
  auto bad = tween::To<float>([] { return 0.0f; },
                              [](const float&) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
  bad->OnComplete([&] { ++completes; });
  // Declared before it is assigned so that the callback can capture it by reference and kill its
  // own tween.
  std::shared_ptr<tween::Tweener<float>> self;
  self = tween::ToValue(v, 1.0f, 1.0f);
  self->OnUpdate([&] {
    self->Kill();
    tween::ToValue(v, 5.0f, 1.0f);  // made during the update: starts at the next one
    // Runs while the package is in the middle of its update, and also takes the tween created one
    // line earlier. That one lasts a second, so it would still be active after the two later
    // frames if it had been missed.
    tween::TweenManager::Get().KillAll();
  });
  player.Tick(1, 0.25);
  EXPECT_FALSE(bad->IsActive());
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "setter broke"), 1u);
  EXPECT_EQ(completes, 0);
  player.Tick(2, 0.25);
  EXPECT_EQ(tween::TweenManager::Get().GetActiveCount(), 0u);
  self.reset();
}

TEST(TweenTest, VectorsColoursSnappingAnglesAndText) {
  engine::Player player;
  tween::Vector3 p{0, 0, 0};
  tween::Color c{1, 1, 1, 1};
  float snapped = 0, angle = 350;
  std::string text = "abcdef";
  tween::ToValue(p, tween::Vector3{4, -8, 2}, 1.0f)->SetEase(tween::Ease::Linear);
  tween::ToValue(c, tween::Color{0, 0.5f, 1, 0}, 1.0f)->SetEase(tween::Ease::Linear);
  tween::ToValue(snapped, 10.0f, 1.0f)->SetSnapping().SetEase(tween::Ease::Linear);
  tween::ToValue(angle, 10.0f, 1.0f)->SetShortestAngles().SetEase(tween::Ease::Linear);
  // The end text has four characters, one for each frame, although the accented letter takes two
  // bytes in UTF-8. Written characters replace the start text from the left.
  tween::ToText([&] { return text; }, [&](const std::string& s) { text = s; }, "XY\xC3\xA9Z", 1.0f)
      ->SetEase(tween::Ease::Linear);
  player.Tick(1, 0.25);
  EXPECT_EQ(p, (tween::Vector3{1, -2, 0.5f}));
  EXPECT_EQ(c, (tween::Color{0.75f, 0.875f, 1, 0.75f}));
  EXPECT_EQ(snapped, 3.0f);          // 2.5 rounded
  EXPECT_NEAR(angle, 355.0f, 1e-4);  // through 360, not back through 180
  EXPECT_EQ(text, "Xbcdef");
  player.Tick(1, 0.25);
  EXPECT_EQ(text, "XYcdef");
  player.Tick(1, 0.25);
  // Three characters have replaced "abc"; counting bytes would split the letter or eat one
  // character too many. The literal is in two pieces because a hex escape takes in all hex digits
  // that follow it, and d, e and f are such digits.
  EXPECT_EQ(text,
            "XY\xC3\xA9"
            "def");
  player.Tick(1, 0.25);
  EXPECT_EQ(text, "XY\xC3\xA9Z");  // exactly the end text at the end
  // The angle is not wrapped at 360: 350 plus the short way of 20 gives 370.
  EXPECT_NEAR(angle, 370.0f, 1e-4);
}

TEST(TweenTest, PunchAndShakeReturnToTheStart) {
  engine::Player player;
  tween::Vector3 p{1, 1, 1}, s{0, 0, 0};
  tween::Punch([&] { return p; }, [&](const tween::Vector3& v) { p = v; }, {2, 0, 0}, 1.0f, 2, 0.5f)
      ->SetEase(tween::Ease::Linear);
  tween::Shake([&] { return s; }, [&](const tween::Vector3& v) { s = v; }, {1, 1, 0}, 1.0f, 4)
      ->SetEase(tween::Ease::Linear);
  player.Tick(1, 0.25);
  // sin(2 pi t) (1 - t) at t = 1/4: 0.75 of the punch
  EXPECT_NEAR(p.x, 1 + 2 * 0.75f, 1e-5);
  // The shake's offsets are not predictable here, so only its bounds are checked: at most the
  // strength of 1 on x, and nothing on z, where the strength is 0.
  EXPECT_LE(std::fabs(s.x), 1.0f);
  EXPECT_EQ(s.z, 0.0f);
  // One frame of half a second, from t = 0.25 to 0.75. The sine is -1 there, so the offset is 2 *
  // -1 * 0.25 * 0.5 = -0.25 and x is 0.75.
  player.Tick(1, 0.5);
  EXPECT_NEAR(p.x, 1 + 2 * std::sin(2 * 3.14159265f * 0.75f) * 0.25f * 0.5f, 1e-5);  // the far side, halved
  player.Tick(1, 0.25);
  EXPECT_EQ(p, (tween::Vector3{1, 1, 1}));
  EXPECT_EQ(s, (tween::Vector3{0, 0, 0}));
}

// Durations reach the package unchecked from scripts: what is no usable length makes a zero-length
// tween that ends at its first update, and a vanishing duration in endless loops cannot make a
// loop count beyond the int range or a callback per loop for billions of loops.
TEST(TweenTest, DurationsThatAreNoLengthMakeAZeroLengthTween) {
  const float inf = std::numeric_limits<float>::infinity();
  for (float duration : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, 1e-30f}) {
    engine::Player player;
    float v = 0;
    auto t = tween::ToValue(v, 10.0f, duration);
    t->SetDelay(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(t->GetDuration(), 0.0f) << duration;
    EXPECT_EQ(t->GetDelay(), 0.0f) << duration;
    player.Tick(1, 0.25);
    EXPECT_EQ(v, 10.0f) << duration;
    EXPECT_FALSE(t->IsActive()) << duration;
  }
  engine::Player player;
  float v = 0;
  int steps = 0;
  // Short, yet still kept as a length: a frame of 0.02 s holds 10000 loops, each with its
  // callback. The tolerance of 2 leaves room for float rounding.
  auto endless = tween::ToValue(v, 10.0f, 2e-6f);
  endless->SetLoops(-1, LoopType::Restart).OnStepComplete([&] { ++steps; });
  player.Tick(1, 0.02);
  EXPECT_NEAR(steps, 10000, 2);
  endless->Goto(1e4f);  // 5e9 loops in
  player.Tick(1, 0.02);
  EXPECT_TRUE(endless->IsActive());
  // Five billion loops do not fit an int, so the count has to stay near the top of the range. The
  // bound is the largest float below 2^31; a count that wrapped to a negative number would fail.
  EXPECT_GE(endless->GetCompletedLoops(), 2147483520);
  auto nanEase = tween::Shake([] { return tween::Vector3{}; }, [](const tween::Vector3&) {}, {1, 1, 1}, 1.0f, 4);
  // A NaN ease parameter can turn the eased time into NaN. The tween must come through an update
  // and still be active.
  nanEase->SetEase(tween::Ease::OutBack, std::numeric_limits<float>::quiet_NaN());
  player.Tick(1, 0.25);
  EXPECT_TRUE(nanEase->IsActive());
}

}  // namespace
