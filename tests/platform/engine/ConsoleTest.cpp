#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace {

TEST(Console, LevelsAndContextReachTheSink) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  engine::GameObject* go = engine::GameObject::Create("ctx");
  engine::Console::Log("plain");
  engine::Console::LogWarning("careful", go);
  engine::Console::LogError("bad");
  engine::Console::LogAssertion("assumed");
  engine::Console::LogException(std::runtime_error("thrown"), go->GetTransform());
  const auto entries = console.Entries();
  ASSERT_EQ(entries.size(), 5u);
  const engine::LogType types[] = {engine::LogType::Log, engine::LogType::Warning, engine::LogType::Error,
                                   engine::LogType::Assert, engine::LogType::Exception};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(entries[i].type, types[i]) << i;
  EXPECT_EQ(entries[1].contextName, "ctx");
  EXPECT_EQ(entries[1].contextId, go->GetInstanceID());
  EXPECT_EQ(entries[4].text, "thrown");
  EXPECT_EQ(entries[4].detail, "runtime_error");
  EXPECT_EQ(console.Texts(engine::LogType::Error), (std::vector<std::string>{"bad"}));
}

TEST(Console, MainThreadHandlersGetWorkerMessagesAtTheNextFrame) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  std::vector<std::string> onMain;
  std::vector<bool> mainFlags;
  const int id = engine::Console::AddMainThreadHandler([&](const engine::LogMessage& message) {
    onMain.push_back(message.text);
    mainFlags.push_back(engine::IsMainThread());
    engine::Console::Log("nested");  // reaches no handler: no recursion
  });
  engine::Console::Log("from main");
  std::jthread([] { engine::Console::LogWarning("from worker"); }).join();
  EXPECT_EQ(onMain, (std::vector<std::string>{"from main"}));
  EXPECT_EQ(console.Count(), 2u) << "threaded handlers see both at once";
  const auto entries = console.Entries();
  EXPECT_FALSE(entries[1].fromMainThread);
  player.Tick(1);
  EXPECT_EQ(onMain, (std::vector<std::string>{"from main", "from worker"}));
  EXPECT_EQ(mainFlags, (std::vector<bool>{true, true}));
  engine::Console::RemoveHandler(id);
  engine::Console::Log("after removal");
  EXPECT_EQ(onMain.size(), 2u);
  EXPECT_FALSE(console.Contains("nested"));
}

TEST(Console, ManyThreadsLogSafely) {
  test_support::ConsoleCapture console(false);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([] {
        for (int i = 0; i < 250; ++i) engine::Console::Log("line");
      });
    }
  }
  EXPECT_EQ(console.Count(), 2000u);
}

}  // namespace
