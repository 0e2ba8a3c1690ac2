/*
 * Checks how messages logged through the static Console functions reach their handlers and the
 * error stream. Each test installs a capture that records entries, logs from the main thread or
 * from workers, and compares type, text and context with what arrived. Threaded handlers see a
 * message as it is logged, while main-thread handlers get a worker's message only when the player
 * ticks. Handlers receive the raw text; only the terminal echo is escaped.
 */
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
  // The context may be a component as well as a game object. The exception's message becomes the
  // entry's text, and its type name, without the namespace, becomes the detail.
  engine::Console::LogException(std::runtime_error("thrown"), go->GetTransform());
  const auto entries = console.Entries();
  // Stops the test here on a wrong count, because the checks below index entries up to 4.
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
  // Joining at once means the worker has finished logging before the checks, so its absence from
  // onMain shows that the message is queued and not merely late.
  std::jthread([] { engine::Console::LogWarning("from worker"); }).join();
  EXPECT_EQ(onMain, (std::vector<std::string>{"from main"}));
  // The count is 2 although the handler has also logged "nested" by now: messages logged from
  // inside a main-thread handler are not delivered to the capture either.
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

TEST(Console, ADisabledLoggerDropsEveryMessageButExceptionsUntilItIsOnAgain) {
  engine::Player player;
  test_support::ConsoleCapture console(true);
  testing::internal::CaptureStderr();
  engine::Console::SetLogEnabled(false);
  EXPECT_FALSE(engine::Console::GetLogEnabled());
  engine::Console::LogError("dropped on main");
  engine::Console::LogException(std::runtime_error("failure while off"));
  std::jthread([] { engine::Console::LogWarning("dropped on worker"); }).join();
  // Runs a frame while logging is still off, so a worker message held back for the main thread
  // would have its chance to show up.
  player.Tick(1);
  engine::Console::SetLogEnabled(true);
  engine::Console::Log("kept");
  // Reading the captured text also ends the capture, so this must come after the last message
  // whose echo is checked.
  const std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(console.Texts(), (std::vector<std::string>{"failure while off", "kept"}));
  EXPECT_EQ(echoed.find("dropped"), std::string::npos) << echoed;
  EXPECT_NE(echoed.find("failure while off"), std::string::npos) << echoed;
  EXPECT_NE(echoed.find("Log: kept"), std::string::npos) << echoed;
}

TEST(Console, TerminalTextEscapesControlBytesAndBrokenUtf8) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // Tabs and well-formed UTF-8 pass unchanged; other control bytes, and each byte of a malformed
  // sequence, become \xNN. C1 controls such as C2 9B are valid UTF-8 but are escaped too, while C2
  // A0, just past that range, is kept. The NUL case passes its length, 3 + 1 + 4 = 8, because a
  // plain literal would end at the NUL.
  const Case cases[] = {
      {"plain text\tand a tab", "plain text\tand a tab"},
      {"\x1b[2Jcleared", "\\x1B[2Jcleared"},
      {"one\r\n[2026-01-01 00:00:00.000][1]forged", "one\\x0D\\x0A[2026-01-01 00:00:00.000][1]forged"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7F"},
      {"\xe5\x93\x8d\xe5\xba\x94 \xc3\xa9 \xf0\x9f\x83\x8f",
       "\xe5\x93\x8d\xe5\xba\x94 \xc3\xa9 \xf0\x9f\x83\x8f"},
      {"lone \xff and \xc3", "lone \\xFF and \\xC3"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
      {"cut \xe5\x93", "cut \\xE5\\x93"},
      {"csi \xc2\x9b" "2J and \xc2\x80 nel \xc2\x85", "csi \\xC2\\x9B2J and \\xC2\\x80 nel \\xC2\\x85"},
      {"after C1 \xc2\xa0\xc2\xa9", "after C1 \xc2\xa0\xc2\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Console::EscapeForTerminal(c.text), c.shown) << c.shown;

  // The echo shows the escaped text; handlers get the text as it was logged.
  engine::Player player;
  test_support::ConsoleCapture console(true);
  testing::internal::CaptureStderr();
  engine::Console::LogWarning("reply \x1b]0;owned\x07\r\nLog: forged");
  const std::string echoed = testing::internal::GetCapturedStderr();
  // The logged line break is escaped, so the forged "Log:" prefix stays inside the one warning
  // line.
  EXPECT_EQ(echoed, "Warning: reply \\x1B]0;owned\\x07\\x0D\\x0ALog: forged\n");
  EXPECT_EQ(console.Texts(), std::vector<std::string>{"reply \x1b]0;owned\x07\r\nLog: forged"});
}

TEST(Console, ManyThreadsLogSafely) {
  test_support::ConsoleCapture console(false);
  {
    // The inner scope destroys the threads, which joins them, before the count is read: 8 threads
    // with 250 lines each give 2000.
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
