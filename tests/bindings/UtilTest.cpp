/*
 * Checks the Util helpers against real files, stored preferences and an engine clock that moves
 * only when the test ticks it. The stored settings are tested through both doors: a Util setter or
 * getter on one side, and the raw text in LocalDatabaseManager or PlayerPrefs on the other.
 * Several tests change static state such as TimeUtil::SyncRealtime, AppConfig::Ticks and the
 * language manager, and set it back before they end. The conversion tests separate two kinds of
 * failure: out_of_range for a value that does not fit, and invalid_argument for something that is
 * no number.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <vector>
#include <string>

#include "config/LanguageManager.h"
#include "core/app/AppConfig.h"
#include "core/time/EngineClock.h"
#include "core/text/FormatUtil.h"
#include "core/time/DateTimeUtil.h"
#include "core/time/TimeUtil.h"
#include "bindings/framework/Util.h"
#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

class UtilTest : public CoreFixture {};

TEST_F(UtilTest, Crc32OfFiles) {
  // Binary mode keeps line ends from being translated, so the checksum covers exactly the bytes
  // given.
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dataDir.Path() / name, std::ios::binary) << bytes;
    return dataDir.Path() / name;
  };
  // A missing file, an empty file and a folder all give 0, so a caller cannot tell them apart by
  // the result.
  EXPECT_EQ(Util::ComputeCRC32(dataDir.Path() / "missing.bin"), 0u);
  EXPECT_EQ(Util::ComputeCRC32(write("empty.bin", "")), 0u);
  // 0xCBF43926 is the customary check value of the standard CRC-32 for these nine digits, so it
  // pins down the polynomial, bit order and final inversion.
  EXPECT_EQ(Util::ComputeCRC32(write("check.bin", "123456789")), 0xCBF43926u);
  // Longer than one read buffer.
  std::string big(200000, 'a');
  EXPECT_EQ(Util::ComputeCRC32(write("big.bin", big)), 0xE069539Bu);
  EXPECT_EQ(Util::ComputeCRC32(dataDir.Path()), 0u) << "a folder is no file";
}

TEST_F(UtilTest, TimeComesFromTheEngineClock) {
  EXPECT_EQ(Util::GetTime(), 1704067200000LL);  // the deterministic player's start
  // Three ticks of half a second add 1500 milliseconds to the start, 2024-01-01 00:00:00 UTC.
  player.Tick(3, 0.5);
  EXPECT_EQ(Util::GetTime(), 1704067201500LL);
  EXPECT_TRUE(Util::IsArm64bit());
}

TEST_F(UtilTest, ServerTimeFollowsTheSyncAndTheEngineRealtime) {
  // The engine stands at 20 seconds and the sync is put at 10, so 10 seconds have passed since the
  // sync. Server time 1700000000000 ms is 22:13:20, which gives 22:13:30.
  player.Tick(20, 1.0);
  TimeUtil::SyncRealtime = 10.0f;
  AppConfig::Ticks = 1'700'000'000'000LL;
  EXPECT_EQ(DateTimeUtil::FormatDateTime(TimeUtil::ServerNow()), "2023-11-14 22:13:30");
  EXPECT_EQ(DateTimeUtil::FormatDateTime(TimeUtil::ServerNowLocal()), "2023-11-14 22:13:30");
  // Without a server time the two calls part ways: ServerNowLocal falls back to the engine clock,
  // 20 seconds into 2024, while ServerNow adds the 20 seconds to the zero time and lands in 1970.
  AppConfig::Ticks = 0;
  TimeUtil::SyncRealtime = 0.0f;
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
  // Drops the released instance, so that later tests do not inherit a manager without a language.
  LanguageManager::ResetForTests();
}

// The stored volumes: written with two decimals, read back; a missing, empty or damaged text
// reads as 0.8 and is stored so.
TEST_F(UtilTest, StoredVolumes) {
  // Reading a volume that was not stored also writes the default. It is stored as "0.8", not in
  // the two-decimal form that the setter produces.
  EXPECT_FLOAT_EQ(Util::MusicVolume(), 0.8f);
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("MusicVolume"), "0.8");
  Util::MusicVolume(0.5f);
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("MusicVolume"), "0.50");
  EXPECT_FLOAT_EQ(Util::MusicVolume(), 0.5f);
  Util::SFXVolume(1234.567f);
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("SFXVolume"), "1,234.57");
  EXPECT_FLOAT_EQ(Util::SFXVolume(), 1234.57f) << "group commas read back";
  Util::SFXVolume(0.125f);
  // Here a half goes up, 0.125 to "0.13", unlike Util::Float, which turns the same number into
  // 0.12.
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("SFXVolume"), "0.13");

  // The texts fail in different ways: no number, a second point, overflow, not finite, only a
  // blank, and a trailing letter. The getter repairs the stored text, so each round has to damage
  // it anew.
  for (const char* damaged : {"abc", "1.2.3", "1e999", "nan", " ", "0.8f"}) {
    engine::PlayerPrefs::SetString("SFXVolume", damaged);
    // The warnings add up over the loop, so the check compares with the count taken just before
    // the read.
    const std::size_t warnings = console.Count(engine::LogType::Warning);
    EXPECT_FLOAT_EQ(Util::SFXVolume(), 0.8f) << damaged;
    EXPECT_EQ(console.Count(engine::LogType::Warning), warnings + 1) << damaged;
    EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("SFXVolume"), "0.8") << damaged;
  }
  engine::PlayerPrefs::SetString("SFXVolume", "");
  EXPECT_FLOAT_EQ(Util::SFXVolume(), 0.8f);
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("SFXVolume"), "0.8");
  // A comma is taken as a group separator and not as a decimal point, so "0,8" reads as 8. Blanks
  // around the number are allowed, and a negative value is returned without being clamped.
  for (const auto& [text, value] : std::vector<std::pair<const char*, float>>{
           {"0.80", 0.8f}, {"0,8", 8.0f}, {" 1 ", 1.0f}, {"-0.25", -0.25f}, {".5", 0.5f}, {"2e-1", 0.2f}}) {
    EXPECT_EQ(Util::ParseVolume(text), value) << text;
  }
}

TEST_F(UtilTest, StoredFlagsStartTrue) {
  EXPECT_FALSE(LocalDatabaseManager::ExistKey("MusicEnable"));
  // Reading a missing flag gives true and stores it, which is why the key exists on the next line.
  EXPECT_TRUE(Util::MusicEnable());
  EXPECT_TRUE(LocalDatabaseManager::ExistKey("MusicEnable"));
  Util::MusicEnable(false);
  EXPECT_FALSE(Util::MusicEnable());
  Util::SFXEnable(false);
  EXPECT_FALSE(Util::SFXEnable());
  // Switching the effects off must leave the music flag as it was, since the two have separate
  // keys.
  EXPECT_FALSE(Util::MusicEnable());
}

// Conversions: rounding halves to even, texts, and every value out of range an error (no
// undefined cast on the way).
TEST_F(UtilTest, ConversionsRoundAndRefuse) {
  using V = Util::AnyValue;
  const double inf = std::numeric_limits<double>::infinity();
  // A half goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
  EXPECT_EQ(Util::Int(V{2.5}), 2);
  EXPECT_EQ(Util::Int(V{3.5}), 4);
  EXPECT_EQ(Util::Int(V{-2.5}), -2);
  // The range is judged after rounding: 2147483647.4 rounds down and fits, while 2147483647.5, in
  // the refused list below, would round up to 2147483648.
  EXPECT_EQ(Util::Int(V{2147483647.4}), 2147483647);
  EXPECT_EQ(Util::Int(V{-2147483648.5}), -2147483648) << "rounds to even, in range";
  EXPECT_EQ(Util::Int(V{std::string(" -12 ")}), -12);
  EXPECT_EQ(Util::Int(V{std::string("+7")}), 7);
  EXPECT_EQ(Util::Int(V{true}), 1);
  EXPECT_EQ(Util::Int(V{}), 0);
  EXPECT_EQ(Util::Int(V{std::int64_t{-5}}), -5);
  EXPECT_EQ(Util::Long(V{std::string("-9223372036854775808")}), std::numeric_limits<std::int64_t>::min());
  // 2^53 + 1 has no exact double, so the literal is already 9007199254740992 before Long sees it.
  // The integer alternative on the next line must not pass through a double, or it would lose the
  // same unit.
  EXPECT_EQ(Util::Long(V{9007199254740993.0}), 9007199254740992LL);
  EXPECT_EQ(Util::Long(V{std::int64_t{9007199254740993}}), 9007199254740993LL);
  for (const V& bad : {V{2147483647.5}, V{-2147483649.0}, V{inf}, V{-inf}, V{std::nan("")}, V{std::string("2147483648")},
                       V{std::int64_t{1} << 40}}) {
    EXPECT_THROW(Util::Int(bad), std::out_of_range);
  }
  // 9223372036854775808.0 is 2^63, one above the largest 64-bit value. That largest value has no
  // exact double, so a comparison against it converted to double would let 2^63 through.
  for (const V& bad : {V{9223372036854775808.0}, V{inf}, V{std::nan("")}, V{std::string("9223372036854775808")}}) {
    EXPECT_THROW(Util::Long(bad), std::out_of_range);
  }
  // The text "1.5" is refused although the number 1.5 would be rounded, because texts must be
  // whole numbers. A blank between sign and digits is refused as well.
  for (const V& bad : {V{std::string("1.5")}, V{std::string("")}, V{std::string("12abc")}, V{std::string("- 1")},
                       V{Util::Other{"table"}}}) {
    EXPECT_THROW(Util::Int(bad), std::invalid_argument);
  }
  // Floats are rounded to two decimals with halves to even, so 0.125 gives 0.12 and 0.375 gives
  // 0.38.
  EXPECT_FLOAT_EQ(Util::Float(V{0.125}), 0.12f);
  EXPECT_FLOAT_EQ(Util::Float(V{0.375}), 0.38f);
  EXPECT_FLOAT_EQ(Util::Float(V{1.005}), 1.0f);
  EXPECT_FLOAT_EQ(Util::Float(V{std::string("2.345e1")}), 23.45f);
  EXPECT_FLOAT_EQ(Util::Float(V{false}), 0.0f);
  EXPECT_FLOAT_EQ(Util::Float(V{1e20}), 1e20f) << "too large to round";
  // 1e39 fits a double but exceeds the largest float, about 3.4e38, so it has to be caught before
  // the narrowing cast.
  for (const V& bad : {V{1e39}, V{inf}, V{std::nan("")}, V{std::string("1e39")}}) {
    EXPECT_THROW(Util::Float(bad), std::out_of_range);
  }
  EXPECT_THROW(Util::Float(V{std::string("one")}), std::invalid_argument);
  EXPECT_THROW(Util::Float(V{Util::Other{"function"}}), std::invalid_argument);
}

// Texts with a byte-order mark arrive as UTF-8; a missing file is an error.
TEST_F(UtilTest, FileTextFollowsTheByteOrderMark) {
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dataDir.Path() / name, std::ios::binary) << bytes;
    return (dataDir.Path() / name).string();
  };
  using namespace std::string_literals;
  const std::string expected = "A\xC3\xA9\xF0\x9F\x98\x80";  // A, e acute, a face beyond the 16-bit plane
  EXPECT_EQ(Util::GetFileText(write("plain.txt", expected)), expected);
  EXPECT_EQ(Util::GetFileText(write("bom8.txt", "\xEF\xBB\xBF" + expected)), expected);
  // The s suffix keeps the embedded zero bytes, at which a plain literal would end. The literal is
  // split after the mark because A is a hex digit and would be drawn into the escape. D83D DE00 is
  // the surrogate pair of the third character.
  EXPECT_EQ(Util::GetFileText(write("le16.txt", "\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDE"s)), expected);
  EXPECT_EQ(Util::GetFileText(write("be16.txt", "\xFE\xFF" "\0A\0\xE9\xD8\x3D\xDE\x00"s)), expected);
  // This mark begins with FF FE, the whole 16-bit little-endian mark, so the longer one has to be
  // tried first.
  EXPECT_EQ(Util::GetFileText(write("le32.txt", "\xFF\xFE\0\0" "A\0\0\0\xE9\0\0\0\x00\xF6\x01\x00"s)), expected);
  EXPECT_EQ(Util::GetFileText(write("be32.txt", "\0\0\xFE\xFF" "\0\0\0A\0\0\0\xE9\x00\x01\xF6\x00"s)), expected);
  // D83D without its second half and the single byte B at the end each become one replacement
  // character, EF BF BD.
  EXPECT_EQ(Util::GetFileText(write("cut16.txt", "\xFF\xFE" "A\0\x3D\xD8" "B"s)), "A\xEF\xBF\xBD\xEF\xBF\xBD")
      << "a lone surrogate and a cut unit";
  EXPECT_THROW(Util::GetFileText((dataDir.Path() / "missing.txt").string()), std::runtime_error);
  EXPECT_THROW(Util::GetFileText(dataDir.Path().string()), std::runtime_error);
}

// Oversized or broken rectangles are refused before anything is allocated.
TEST_F(UtilTest, ScreenshotRectanglesAreChecked) {
  // Comparisons with NaN are false, so a check that only asks for too small or too large would let
  // such a rectangle through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const engine::Rect bad : {engine::Rect(0, 0, 0.5f, 10), engine::Rect(0, 0, 10, 0), engine::Rect(0, 0, -4, 4),
                                 engine::Rect(0, 0, 16385, 1), engine::Rect(0, 0, 1, 1e30f), engine::Rect(nan, 0, 4, 4),
                                 engine::Rect(0, 0, nan, 4)}) {
    EXPECT_THROW(Util::CaptureScreenshotEx(bad), std::invalid_argument);
  }
  // Far outside the screen: black pixels, no fault.
  EXPECT_FALSE(Util::CaptureScreenshotEx(engine::Rect(-3e38f, 3e38f, 2, 2)).empty());
}

TEST_F(UtilTest, TextsAndTimes) {
  // Hours are not wrapped at a day: 90061 seconds is 25 hours, 1 minute and 1 second. A negative
  // time stays whole in the seconds field, down to the smallest int.
  const struct {
    int seconds;
    const char* text;
  } times[] = {{3599, "00:59:59"}, {3600, "01:00:00"}, {90061, "25:01:01"}, {59, "00:00:59"}, {-5, "00:00:-05"},
               {3725, "01:02:05"}, {360000, "100:00:00"}, {-2147483647 - 1, "00:00:-2147483648"}};
  for (const auto& t : times) EXPECT_EQ(Util::FormatTime(t.seconds), t.text) << t.seconds;
  // The upper bound is exclusive, so (3, 4) can only give 3. An empty range such as (5, 5) gives
  // its lower bound.
  EXPECT_EQ(Util::RandomInt(3, 4), 3);
  EXPECT_EQ(Util::RandomInt(5, 5), 5);
  for (int i = 0; i < 50; ++i) {
    const std::int32_t value = Util::RandomInt(-2, 2);
    EXPECT_TRUE(value >= -2 && value < 2) << value;
  }
  // The result is what follows the last underscore: the whole text if there is none, and empty if
  // the text ends with one.
  EXPECT_EQ(Util::Uid("room_12_345"), "345");
  EXPECT_EQ(Util::Uid("plain"), "plain");
  EXPECT_EQ(Util::Uid("ends_"), "");
  // A single line feed at the end is tolerated, but two of them, or a carriage return before it,
  // make the name invalid.
  for (const auto& [text, right] : std::vector<std::pair<std::string, int>>{
           {"user_01", 1}, {"user_01\n", 1}, {"", 0}, {"\n", 0}, {"a b", 0}, {"ab\n\n", 0}, {"ab\r\n", 0}}) {
    EXPECT_EQ(Util::CheckAcountRight(text), right) << text;
  }
  EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  // Carriage returns and line feeds are removed before hashing, so a text gives the same sum with
  // either style of line end.
  EXPECT_EQ(Util::md5("a\r\nb\rc\n"), Util::md5("abc"));
  std::string upper = Util::md5("a b");
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The two parts are joined by a blank, and the digest is in upper case, unlike that of md5.
  EXPECT_EQ(Util::GetSecurityMd5String("a", "b"), upper);
}

// A megabyte is 1048576 bytes here. 5242 bytes are about 0.004999 MB, just short of the half that
// would show as 0.01, and the largest 32-bit count rounds to 4096.00.
TEST(FormatUtilTest, Megabytes) {
  const struct {
    std::uint32_t bytes;
    const char* text;
  } cases[] = {{1048576, "1.00MB"},        {0, "0.00MB"},      {1572864, "1.50MB"}, {5242, "0.00MB"},
               {4294967295u, "4096.00MB"}, {1043333, "0.99MB"},
               // A half rounds up, as the value reads: 0.125 MB, and 9.995 MB carried into the tens.
               {131072, "0.13MB"},         {10480517, "10.00MB"}};
  for (const auto& c : cases) EXPECT_EQ(FormatUtil::FormatMegabytes(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace club::test
