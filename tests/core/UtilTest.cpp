/*
 * Checks file checksums, clock and server time, version texts and size formatting against fixed
 * expected values. The cases built on CoreFixture run in UTC with a deterministic player, so times
 * depend only on the ticks a case makes. Cases that change static time fields or the language
 * manager restore them before they end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "config/LanguageManager.h"
#include "core/AppConfig.h"
#include "core/EngineClock.h"
#include "core/FormatUtil.h"
#include "core/DateTimeUtil.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

class UtilTest : public CoreFixture {};

TEST_F(UtilTest, Crc32OfFiles) {
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dataDir.Path() / name, std::ios::binary) << bytes;
    return dataDir.Path() / name;
  };
  EXPECT_EQ(Util::ComputeCRC32(dataDir.Path() / "missing.bin"), 0u);
  // Zero is the checksum of an empty file and also the answer for a missing one, so it cannot tell
  // them apart.
  EXPECT_EQ(Util::ComputeCRC32(write("empty.bin", "")), 0u);
  // The published check value of CRC-32.
  EXPECT_EQ(Util::ComputeCRC32(write("check.bin", "123456789")), 0xCBF43926u);
  // Longer than one read buffer.
  std::string big(200000, 'a');
  EXPECT_EQ(Util::ComputeCRC32(write("big.bin", big)), 0xE069539Bu);
  EXPECT_EQ(Util::ComputeCRC32(dataDir.Path()), 0u) << "a folder is no file";
}

TEST_F(UtilTest, TimeComesFromTheEngineClock) {
  EXPECT_EQ(Util::GetTime(), 1704067200000LL);  // the deterministic player's start
  player.Tick(3, 0.5);
  // Three ticks of 0.5 seconds add 1500 milliseconds.
  EXPECT_EQ(Util::GetTime(), 1704067201500LL);
  EXPECT_TRUE(Util::IsArm64bit());
}

TEST_F(UtilTest, ServerTimeFollowsTheSyncAndTheEngineRealtime) {
  player.Tick(20, 1.0);
  TimeUtil::SyncRealtime = 10.0f;
  AppConfig::Ticks = 1'700'000'000'000LL;
  // The engine stands at 20 seconds and the sync was at 10, so ten seconds are added to 22:13:20.
  EXPECT_EQ(DateTimeUtil::FormatDateTime(TimeUtil::ServerNow()), "2023-11-14 22:13:30");
  EXPECT_EQ(DateTimeUtil::FormatDateTime(TimeUtil::ServerNowLocal()), "2023-11-14 22:13:30");
  AppConfig::Ticks = 0;
  TimeUtil::SyncRealtime = 0.0f;
  // Without server ticks the local variant uses the engine's own date, while ServerNow counts from
  // 1970.
  EXPECT_EQ(DateTimeUtil::FormatDateTime(TimeUtil::ServerNowLocal()), "2024-01-01 00:00:20");
  EXPECT_EQ(DateTimeUtil::FormatDateTime(TimeUtil::ServerNow()), "1970-01-01 00:00:20");
}

TEST_F(UtilTest, VersionsAndLanguage) {
  EXPECT_EQ(Util::GetCurAPPVersion(), "1.14");
  EXPECT_EQ(Util::GetCurAPPVersionInt(), 114);
  EXPECT_EQ(Util::GetCurResourceVersion(), 10140000);
  EXPECT_EQ(Util::GetCurLanuage(), "English");
  // A released language manager gives no name rather than a fault.
  LanguageManager::ResetForTests();
  LanguageManager::Instance()->Release();
  EXPECT_EQ(Util::GetCurLanuage(), "");
  LanguageManager::ResetForTests();
}

TEST(FormatUtilTest, Megabytes) {
  const struct {
    std::uint32_t bytes;
    const char* text;
  } cases[] = {{1048576, "1.00MB"},        {0, "0.00MB"},      {1572864, "1.50MB"}, {5242, "0.00MB"},
               {4294967295u, "4096.00MB"}, {1043333, "0.99MB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatUtil::FormatMegabytes(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace club::test
