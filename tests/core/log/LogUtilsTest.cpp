/*
 * Checks how LogUtils turns a list of values into one line and where that line goes. A mask of
 * registered types decides whether Debug, Warn and Error lines are written, while LogFile lines go
 * straight to the registered file sink. Mask, counters, sink and time prefix are static state that
 * builds up within a test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/log/DebugLog.h"
#include "core/time/EngineClock.h"
#include "core/log/LogUtils.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using V = std::vector<LogValue>;

// These numbers are bit positions in the type mask: 0, 2 and 3 give the bits 1, 4 and 8.
constexpr std::int32_t Error = 0, Warning = 2, Log = 3;

class LogUtilsTest : public CoreFixture {};

TEST_F(LogUtilsTest, LinesJoinValuesSkippingNils) {
  // A nil adds neither text nor a second space, at the top level and inside a list alike. Brackets
  // are joined by spaces like values, so a list without elements prints as "[ ]".
  const struct {
    V values;
    std::string line;
  } cases[] = {
      {{LogValue::Text("a"), LogValue::List({"1", "2"}), LogValue::Text("b")}, "a [ 1 2 ] b"},
      {{LogValue::Text("a"), LogValue::Nil(), LogValue::Text("b")}, "a b"},
      {{LogValue::Nil(), LogValue::Text("b")}, "b"},
      {{LogValue::List({"x", std::nullopt, "y"})}, "[ x y ]"},
      {{LogValue::List({})}, "[ ]"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LogUtils::BuildLine(c.values), c.line);
}

TEST_F(LogUtilsTest, NothingIsWrittenUntilTypesAreRegistered) {
  LogUtils::Debug({LogValue::Text("d")});
  LogUtils::Warn({LogValue::Text("w")});
  LogUtils::Error({LogValue::Text("e")});
  EXPECT_EQ(console.Count(), 0u);
  // The counters go up even though the mask keeps both lines off the console.
  EXPECT_EQ(LogUtils::GetWarningCount(), 1);
  EXPECT_EQ(LogUtils::GetErrorCount(), 1);

  LogUtils::RegisterLogType({Error});
  LogUtils::Error({LogValue::Text("x")});
  EXPECT_EQ(console.Texts(engine::LogType::Warning), std::vector<std::string>{"x"})
      << "errors go out as warnings";
  // Registering adds to the mask, so the Error bit from before stays set. Log + 32 is 35, which
  // wraps to bit 3 and is the same as Log.
  LogUtils::RegisterLogType({Log, Warning, Log + 32});
  EXPECT_EQ(LogUtils::GetTypeMask(), 1 | 4 | 8);
  LogUtils::Debug({});
  EXPECT_EQ(console.Texts(engine::LogType::Log), std::vector<std::string>{""})
      << "an empty line is still a line";
}

TEST_F(LogUtilsTest, TheFileSinkTakesLogFileWhateverTheMask) {
  LogUtils::LogFile({LogValue::Text("no sink yet")});
  // This check comes before the sink is made, because making one writes its path to the console.
  EXPECT_EQ(console.Count(), 0u) << "without a file sink the line goes nowhere";
  auto sink = std::make_shared<LogFileSink>(dataDir.Path());
  EXPECT_EQ(sink->GetPath().parent_path(), dataDir.Path());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the name open.
  EXPECT_EQ(sink->GetPath().filename().string().rfind("unity_1-1_0-0_", 0), 0u) << sink->GetPath();
  EXPECT_TRUE(console.Contains("log file: " + sink->GetPath().string()));
  LogUtils::RegisterLogger(sink);
  LogUtils::LogFile({LogValue::Text("to file"), LogValue::Text("only")});
  LogUtils::RegisterLogType({Warning});
  LogUtils::Warn({LogValue::Text("both")});
  // The sink is still open when the file is read, so the lines have to be flushed first.
  LogUtils::FlushFile();
  std::ifstream in(sink->GetPath());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "to file only\nboth\n");
  EXPECT_FALSE(console.Contains("to file only"));
}

TEST_F(LogUtilsTest, TimePrefixAndDurations) {
  // Four frames of 0.25 s make 1 s. UpdateTime stores the prefix from the sampled clock: hours,
  // minutes, seconds and milliseconds, then the game time 1 and the frame number 4.
  player.Tick(4, 0.25);
  EngineClock::Sample();
  LogUtils::UpdateTime();
  LogUtils::RegisterLogType({Log});
  LogUtils::Debug({LogValue::Text("t")});
  EXPECT_EQ(console.Texts(engine::LogType::Log).back(), "0:0:1:0 1 4 t");

  LogUtils::InitLogWithDuration();
  player.Tick(10, 0.25);  // 2.5 s: the millisecond part is 500
  EngineClock::Sample();
  LogUtils::LogWithDuration({LogValue::Text("step")});
  player.Tick(1, 0.125);
  EngineClock::Sample();
  LogUtils::LogWithDuration({LogValue::Text("step")});
  const auto notes = console.Texts(engine::LogType::Log);
  // The prefix still shows frame 4 because UpdateTime has not been called again. The two numbers
  // are the time since the previous call and since the start, without whole seconds: 2.5 s gives
  // 500 and 500, then 0.125 s more gives 125 and 625.
  EXPECT_EQ(notes[notes.size() - 2], "0:0:1:0 1 4 step 500 500");
  EXPECT_EQ(notes.back(), "0:0:1:0 1 4 step 125 625");
}

// The game time is the engine's single-precision clock, printed in its shortest form.
TEST_F(LogUtilsTest, TheTimePrefixPrintsAFrameOfTwentyMillisecondsAsSuch) {
  // As a double, 0.02f is slightly below 0.02 and would print a long tail of digits. Only the end
  // of the line is compared, so the clock part in front stays open.
  player.Tick(1, 0.02f);
  EngineClock::Sample();
  LogUtils::UpdateTime();
  LogUtils::RegisterLogType({Log});
  LogUtils::Debug({LogValue::Text("t")});
  const std::string line = console.Texts(engine::LogType::Log).back();
  EXPECT_TRUE(line.ends_with(" 0.02 1 t")) << line;
}

TEST_F(LogUtilsTest, DebugLogIsSilentWhileTheSwitchIsOff) {
  // Turning the switch on breaks the build here, since the silence checked below would no longer
  // hold.
  static_assert(!DebugLog::Enabled());
  DebugLog::Log("a");
  DebugLog::LogWarning("b");
  DebugLog::Warning("c");
  DebugLog::WarningFormat("{0}", 1);
  DebugLog::LogWarningFormat("{0}", 2);
  DebugLog::LogException("d");
  EXPECT_EQ(console.Count(), 0u);
}

}  // namespace
}  // namespace club::test
