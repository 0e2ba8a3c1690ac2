// Sequences: order, start values taken when reached, callbacks at the next update, loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"

namespace {

TEST(SequenceTest, CallbacksRunAtThePackagesNextUpdateNotAtOnce) {
  engine::Player player;
  std::vector<std::string> journal;
  auto empty = tween::MakeSequence();
  empty->OnComplete([&] { journal.push_back("empty complete"); });
  auto calls = tween::MakeSequence();
  calls->AppendCallback([&] { journal.push_back("at 0"); });
  calls->OnComplete([&] { journal.push_back("calls complete"); });
  tween::DelayedCall(0.5f, [&] { journal.push_back("delayed"); });
  EXPECT_TRUE(journal.empty());
  player.Tick(1, 0.25);
  EXPECT_EQ(journal, (std::vector<std::string>{"empty complete", "at 0", "calls complete"}));
  player.Tick(1, 0.25);
  EXPECT_EQ(journal.back(), "delayed");
  EXPECT_FALSE(empty->IsActive());
}

TEST(SequenceTest, ItemsRunInTimeOrderAndTakeTheirStartWhenReached) {
  engine::Player player;
  std::vector<std::string> journal;
  float x = 0, y = 0;
  auto first = tween::ToValue(x, 10.0f, 1.0f);
  first->SetEase(tween::Ease::Linear);
  auto second = tween::ToValue(x, 20.0f, 1.0f);
  second->SetEase(tween::Ease::Linear).OnComplete([&] { journal.push_back("second complete"); });
  auto joined = tween::ToValue(y, 4.0f, 1.0f);
  joined->SetEase(tween::Ease::Linear);
  auto s = tween::MakeSequence();
  s->Append(first).Append(second).Join(joined).InsertCallback(1.5f, [&] { journal.push_back("at 1.5"); });
  s->OnComplete([&] { journal.push_back("sequence complete"); });
  s->Append(first);  // refused: already in this sequence
  EXPECT_EQ(s->GetDuration(), 2.0f);
  EXPECT_EQ(tween::TweenManager::Get().GetActiveCount(), 1u);  // the children left the package's list
  x = 1;  // the first tween reads its start when the sequence starts
  player.Tick(2, 0.25);
  EXPECT_NEAR(x, 1 + 9 * 0.5f, 1e-5);
  EXPECT_EQ(y, 0.0f);    // the joined tween has not begun
  player.Tick(4, 0.25);  // 1.5 s: the second tween started from 10
  EXPECT_NEAR(x, 15.0f, 1e-5);
  EXPECT_NEAR(y, 2.0f, 1e-5);
  EXPECT_EQ(journal, (std::vector<std::string>{"at 1.5"}));
  player.Tick(2, 0.25);
  EXPECT_EQ(x, 20.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"at 1.5", "second complete", "sequence complete"}));
  EXPECT_FALSE(second->IsActive());  // killed with the sequence
}

TEST(SequenceTest, LoopsRestartTheTimelineAndYoyoPlaysItBack) {
  engine::Player player;
  int calls = 0;
  float x = 0, y = 0;
  auto a = tween::ToValue(x, 4.0f, 1.0f);
  a->SetEase(tween::Ease::Linear);
  auto restart = tween::MakeSequence();
  restart->Append(a).InsertCallback(0.5f, [&] { ++calls; }).SetLoops(3, tween::LoopType::Restart);
  auto b = tween::ToValue(y, 4.0f, 1.0f);
  b->SetEase(tween::Ease::Linear);
  auto yoyo = tween::MakeSequence();
  yoyo->Append(b).SetLoops(2, tween::LoopType::Yoyo);
  player.Tick(5, 0.25);  // 1.25 s
  EXPECT_NEAR(x, 1.0f, 1e-5);
  EXPECT_NEAR(y, 3.0f, 1e-5);
  EXPECT_EQ(calls, 1);  // the second loop's 0.5 is still ahead
  player.Tick(1, 0.25);
  EXPECT_EQ(calls, 2);
  player.Tick(6, 0.25);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(x, 4.0f);
  EXPECT_EQ(y, 0.0f);  // back at the start after the yoyo
  EXPECT_FALSE(restart->IsActive());
}

}  // namespace
