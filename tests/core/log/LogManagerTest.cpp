/*
 * Drives the log manager, its file writer, the static log helper and the log hook, and checks the
 * places where a line can land: the file on disk and the captured console. Most tests start from a
 * core that is already running, log through LogHelper, then close the file and read it back in one
 * step, so that step has to follow the last line meant for the file. Level mask, output mask,
 * capture and debug switch live in the one manager instance, so the order of the Configure and Set
 * calls decides which lines pass. The last tests run without the fixture and cover line encoding
 * and logging before a manager exists.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "startup/CoreStartUp.h"
#include "core/time/EngineClock.h"
#include "core/log/LogFileWriter.h"
#include "core/log/LogHelper.h"
#include "core/log/LogHook.h"
#include "core/log/LogManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/FileBytes.h"

namespace club::test {
namespace {

using test_support::ReadFile;

// Counts matches that do not overlap, because each search resumes behind the previous match. The
// part must not be empty: the search would then find the same position for ever.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// 2025-03-02 09:05:03.007 UTC (the fixture runs in UTC).
const auto Instant = std::chrono::system_clock::time_point(std::chrono::milliseconds(1740906303007LL));

class LogManagerTest : public CoreFixture {
 protected:
  // The instance is dereferenced unchecked, so this is for tests in which the manager still
  // exists.
  LogManager& logs() { return *LogManager::GetInstance(); }
  std::filesystem::path Current() { return LogFileWriter::CurrentPath(logs().GetFilePathBase()); }
  // Closes the file log so that everything queued is on disk.
  std::string Flushed() {
    // Lines logged after this call are not in the returned text, so tests call it once, behind
    // their last log call.
    const std::filesystem::path path = Current();
    logs().GetShared().Writer()->Close();
    return ReadFile(path);
  }
};

TEST_F(LogManagerTest, LinesCarryTheLocalTimeAndTheLevelName) {
  // The wall clock is set first and sampled second, since the line below expects exactly this
  // instant. The milliseconds are padded to three digits: 7 prints as 007.
  player.SetWallClockStart(Instant);
  EngineClock::Sample();
  EXPECT_EQ(LogManager::FormatLine(4, "x"), "[2025-03-02 09:05:03.007][PLOG_LEVEL_WARNING]x\r\n");
  // The named levels are single bits. 3 is the bits 1 and 2 together and has no name, so it comes
  // back as its digits.
  const struct {
    std::int32_t level;
    const char* name;
  } levels[] = {{1, "PLOG_LEVEL_ERROR"}, {2, "PLOG_LEVEL_ASSERT"},     {4, "PLOG_LEVEL_WARNING"},
                {8, "PLOG_LEVEL_LOG"},   {16, "PLOG_LEVEL_EXCEPTION"}, {3, "3"}};
  for (const auto& level : levels) EXPECT_EQ(LogManager::LevelText(level.level), level.name);
}

TEST_F(LogManagerTest, TheFileLogRotatesAcrossRuns) {
  test_support::TempDir folder;
  const std::filesystem::path base = folder.Path() / "club";
  // Each pass is one run with a fresh writer on the same base path. Opening moves the previous
  // current log to the last log, so after three runs the text of the first is in neither file.
  for (const char* run : {"first run", "second run", "third run"}) {
    LogFileWriter writer;
    ASSERT_TRUE(writer.Open(base));
    writer.Write(std::string(run) + "\r\n");
    writer.Close();
  }
  EXPECT_EQ(ReadFile(LogFileWriter::CurrentPath(base)), "third run\r\n");
  EXPECT_EQ(ReadFile(LogFileWriter::LastPath(base)), "second run\r\n") << "the older last log is gone";

  // The folder "missing" is not created here, so Open reports failure through its result and a
  // console line instead of throwing.
  LogFileWriter blocked;
  EXPECT_FALSE(blocked.Open(folder.Path() / "missing" / "club"));
  EXPECT_TRUE(console.Contains("LogFileWriter: "));
  blocked.Write("dropped");  // not open: nothing happens
}

TEST_F(LogManagerTest, TheStartUpOpensTheFileLogInTheDataFolder) {
  // The test opens no file itself: the writer is already open when the test body starts.
  EXPECT_EQ(Current(), dataDir.Path() / "club_current.log");
  LogHelper::Error("first");
  LogHelper::Warning("second");
  const std::string text = Flushed();
  // The search begins at the bracket that closes the time stamp, so the result does not depend on
  // when the line was written.
  EXPECT_NE(text.find("][PLOG_LEVEL_ERROR]first\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("][PLOG_LEVEL_WARNING]second\r\n"), std::string::npos) << text;
  // The debug build echoes to the console with the mark.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "first#`"), 1u);
  // Counting by console type also shows that the log level picks the matching type for the echo.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "second#`"), 1u);
}

TEST_F(LogManagerTest, LevelAndOutputBits) {
  LogManager& manager = logs();
  // 0x1F is 1 + 2 + 4 + 8 + 16, the five named levels together, and the 0 after it starts with no
  // output enabled.
  manager.Configure({}, 0x1F, 0, false);
  manager.SetLevel(8, false);
  EXPECT_FALSE(manager.IsLevelEnabled(8));
  EXPECT_TRUE(manager.IsLevelEnabled(4));
  manager.SetLevel(8, true);
  // Clearing 8 leaves 0x17 and setting it again gives 0x1F, so SetLevel touches only the bit it is
  // given.
  EXPECT_EQ(manager.GetShared().levelMask.load(), 0x1F);
  // Level 0 has no bit to find in the mask, so it counts as disabled even with all five levels on.
  EXPECT_FALSE(manager.IsLevelEnabled(0));
  manager.SetOutput(LogManager::LogOutput_Mode_File, true);
  EXPECT_TRUE(manager.IsOutputEnabled(LogManager::LogOutput_Mode_File));
  EXPECT_FALSE(manager.IsOutputEnabled(LogManager::LogOutput_Mode_Net));

  // A release build keeps to the masks.
  manager.SetDebugBuild(false);
  // The level mask has to stop "filtered", while file output is still on from above. Later the
  // output mask has to stop the third line, although its level is enabled.
  manager.SetLevel(LogManager::PLOG_LEVEL_LOG, false);
  LogHelper::Log("filtered");
  LogHelper::Error("kept");
  manager.SetOutput(LogManager::LogOutput_Mode_File, false);
  LogHelper::Error("no file output");
  const std::string text = Flushed();
  EXPECT_EQ(text.find("filtered"), std::string::npos);
  // "kept" is on disk although file output was switched off before the flush: the masks act when a
  // line is logged, not when the queue is written out.
  EXPECT_NE(text.find("kept"), std::string::npos);
  EXPECT_EQ(text.find("no file output"), std::string::npos);
  EXPECT_FALSE(console.Contains("kept")) << "no echo in a release build";
}

TEST_F(LogManagerTest, TheCaptureTakesEngineLinesButNotItsOwnEcho) {
  // -1 sets all the level bits, so no line here is lost to the level mask. The final argument
  // switches the capture of console lines on, and the second Configure call switches it off.
  logs().Configure({}, -1, LogManager::LogOutput_Mode_File, true);
  // In a debug build this line is echoed to the console that is being captured. Without a guard it
  // would come back into the file a second time, hence the count of exactly one below.
  LogHelper::Log("hello");
  engine::Console::LogWarning("engine says");
  std::thread([] {
    engine::Console::Log("worker note");        // not taken from other threads
    engine::Console::LogError("worker error");  // taken
  }).join();
  // The worker has been joined by now, so both of its lines were written while the capture was
  // still on.
  logs().Configure({}, -1, LogManager::LogOutput_Mode_File, false);
  engine::Console::LogWarning("after capture");
  const std::string text = Flushed();
  EXPECT_EQ(Occurrences(text, "hello"), 1u) << text;
  // Captured console lines carry "=>" behind their text, which tells them from lines logged
  // directly.
  EXPECT_NE(text.find("[PLOG_LEVEL_WARNING]engine says=>"), std::string::npos) << text;
  EXPECT_NE(text.find("[PLOG_LEVEL_ERROR]worker error=>"), std::string::npos) << text;
  EXPECT_EQ(text.find("worker note"), std::string::npos);
  EXPECT_EQ(text.find("after capture"), std::string::npos);
}

// The no-thread form keeps no main thread: nothing is echoed, even in a debug build.
TEST_F(LogManagerTest, OnlyTheThreadedFormEchoesToTheConsole) {
  // The same manager is initialised twice. The debug switch is set after each Init, so the thread
  // form is the only difference between the passes, and the console is cleared so that each count
  // covers one pass.
  for (const bool noThread : {false, true}) {
    LogManager::InitOptions options;
    options.appId = "club-client";
    options.noThread = noThread;
    logs().Init(options);
    logs().SetDebugBuild(true);
    console.Clear();
    LogHelper::Warning("echoed?");
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "echoed?"), noThread ? 0u : 1u) << noThread;
  }
}

TEST_F(LogManagerTest, WorkersLogThroughTheSharedPartWithoutEcho) {
  std::thread([] {
    for (int i = 0; i < 100; ++i) LogHelper::Warning("worker " + std::to_string(i));
  }).join();
  const std::string text = Flushed();
  // The trailing space in the pattern makes it match every worker line once, whatever number
  // follows.
  EXPECT_EQ(Occurrences(text, "][PLOG_LEVEL_WARNING]worker "), 100u);
  EXPECT_EQ(console.CountContaining("worker "), 0u) << "the echo is for the main thread";
}

TEST_F(LogManagerTest, AfterReleaseTheConsoleTakesOver) {
  // The calls below come after the release, so they take the console path, from the main thread
  // and from a worker alike.
  LogManager::ReleaseSingle();
  LogHelper::Error("to the console");
  LogHelper::Log("a note");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "to the console"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Log, "a note"), 1u);
  EXPECT_EQ(console.CountContaining("is Released"), 0u) << "the fallback does not touch the instance";
  std::thread([] { LogHelper::Warning("from a worker"); }).join();
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "from a worker"), 1u);
}

TEST_F(LogManagerTest, ModesAndFormats) {
  LogManager& manager = logs();
  EXPECT_EQ(manager.GetLogModeName(LogManager::LogMode_Type_Engine_Net), "EngineNet");
  // A mode without a registered name gets one built from its number, and a console warning asks
  // for the name to be added.
  EXPECT_EQ(manager.GetLogModeName(42), "LogMode_42");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning,
                                    "LogManager.GetLogModeName add LogModeName LogMode_42"),
            1u);
  EXPECT_TRUE(manager.IsModeEnabled(7)) << "unknown modes are on";
  LogHelper::ModeLog(LogManager::LogMode_Type_Engine_Net, "socket {0} of {1}", 3, "gate");
  manager.SetModeEnabled(LogManager::LogMode_Type_Engine_Net, false);
  LogHelper::ModeLog(LogManager::LogMode_Type_Engine_Net, "silenced");
  // A placeholder may be used more than once: {0} is filled in twice, giving 1+1=2.
  LogHelper::ErrorFormat("{0}+{0}={1}", 1, 2);
  // The unclosed brace cannot be formatted, so the text is written as it stands rather than lost.
  // The expected line has no mode tag between the level and the text.
  LogHelper::ErrorFormat(-2, "broken {", 1);
  const std::string text = Flushed();
  EXPECT_NE(text.find("[PLOG_LEVEL_LOG][EngineNet]socket 3 of gate"), std::string::npos) << text;
  EXPECT_EQ(text.find("silenced"), std::string::npos);
  EXPECT_NE(text.find("[PLOG_LEVEL_ERROR]1+1=2"), std::string::npos);
  EXPECT_NE(text.find("[PLOG_LEVEL_ERROR]broken {"), std::string::npos);
}

TEST_F(LogManagerTest, TheLogHookReachesTheLog) {
  // Nothing in this test connects the hook, so it must already lead to the log manager when the
  // test body starts.
  LogHook::Error("from a utility");
  LogHook::Exception("caught");
  const std::string text = Flushed();
  EXPECT_NE(text.find("[PLOG_LEVEL_ERROR]from a utility"), std::string::npos);
  EXPECT_NE(text.find("[PLOG_LEVEL_EXCEPTION]caught"), std::string::npos);
}

TEST(LogHelperTest, UrlEncode) {
  // The flag sets the case of the hex digits: "{" becomes %7b or %7B. Text outside ASCII is
  // encoded byte by byte, so the two UTF-8 bytes C3 A9 give two escapes. A literal plus is
  // escaped, which keeps it apart from the plus that stands for a space in the lower-case form.
  const struct {
    const char* text;
    bool upper;
    const char* encoded;
  } cases[] = {
      {"a b", false, "a+b"},
      {"a b", true, "a%2Bb"},
      {"{\"k\":1}", false, "%7b%22k%22%3a1%7d"},
      {"{\"k\":1}", true, "%7B%22k%22%3A1%7D"},
      {"-_.!*()", false, "-_.!*()"},
      {"\xC3\xA9", true, "%C3%A9"},
      {"+", false, "%2b"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogHelper::UrlEncode(c.text, c.upper), c.encoded) << c.text;
}

// Without a player (pure code, or a worker before the start-up) LogHelper writes to the console
// alone and makes no scene object.
TEST(LogHelperTest, BeforeTheLogManagerExistsWorkersWriteToTheConsole) {
  // Earlier tests in the same process may have left a manager behind, and this test needs the
  // state before one exists.
  LogManager::ResetForTests();
  test_support::ConsoleCapture console(false);
  {
    engine::Player player;
    std::thread([] { LogHelper::Error("early worker error"); }).join();
    // Logging from a worker must not create the manager as a side effect.
    EXPECT_FALSE(LogManager::HasInstance());
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "early worker error"), 1u);
  }
  // The player went out of scope with the block above, so this line is logged with no player at
  // all.
  LogHelper::Warning("no player");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "no player"), 1u);
}

}  // namespace
}  // namespace club::test
