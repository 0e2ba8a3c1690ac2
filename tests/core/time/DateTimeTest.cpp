#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "core/time/DateTime.h"
#include "core/time/DateTimeUtil.h"
#include "core/crypto/EndianConverter.h"
#include "core/text/ExactDoubleFormatter.h"
#include "core/time/TimeSource.h"
#include "core/time/TimeUtil.h"

namespace club {
namespace {

// POSIX zone rules, so the tests need no zone database.
constexpr const char* India = "IST-5:30";
constexpr const char* Newfoundland = "NST+3:30";
constexpr const char* CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class ZoneAndClock {
public:
    explicit ZoneAndClock(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
        Use(zone);
    }
    ZoneAndClock(const ZoneAndClock&) = delete;
    ZoneAndClock& operator=(const ZoneAndClock&) = delete;
    ~ZoneAndClock()
    {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        TimeSource::Install(nullptr, nullptr);
        TimeUtil::UtcOffsetHoursCache = TimeUtil::UtcOffsetNotComputed;
        TimeUtil::SyncRealtime = 0.0f;
    }

    static void Use(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

    // A fixed wall clock and a settable time since start-up.
    void Freeze(DateTime utcNow, double realtime)
    {
        realtime_ = realtime;
        TimeSource::Install([this] { return realtime_; }, [utcNow] { return utcNow; });
    }
    void SetRealtime(double realtime) { realtime_ = realtime; }

private:
    std::optional<std::string> saved_;
    double realtime_ = 0;
};

TEST(DateTimeTest, CalendarFieldsAndPatterns)
{
    const DateTime t(2024, 2, 29, 13, 5, 9, 42);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(DateTime(t.Ticks()).Millisecond(), 42);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss.fff", "2024-02-29 13:05:09.042"},
        {"hh:mm:ss", "01:05:09"},
        {"yyyy年MM月dd日", "2024年02月29日"},
        {"M/d H", "2/29 13"},
        {"'yyyy' \\d", "yyyy d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.ToString(c.pattern), c.text) << c.pattern;
    }
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 0).ToString("hh"), "12");
    EXPECT_EQ(DateTime::MinValue().ToString("yyyy-MM-dd"), "0001-01-01");
    EXPECT_EQ(DateTime::MaxValue().ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(std::nan("")), std::out_of_range);
}

TEST(TimeUtilTest, UtcOffsetHoursCutsTowardZeroAndIsComputedOnce)
{
    const struct {
        const char* zone;
        int hours;
    } cases[] = {{India, 5}, {Newfoundland, -3}, {"UTC0", 0}};
    for (const auto& c : cases) {
        ZoneAndClock zone(c.zone);
        EXPECT_EQ(TimeUtil::UtcOffsetHours(), c.hours) << c.zone;
        ZoneAndClock::Use("JST-9");
        EXPECT_EQ(TimeUtil::UtcOffsetHours(), c.hours) << "after a zone change";
    }
}

TEST(TimeUtilTest, ServerNowAddsTheTimeSinceTheLastSync)
{
    ZoneAndClock zone(India);
    const DateTime wall(2025, 6, 1, 8, 0, 0, 0, DateTimeKind::Utc);
    zone.Freeze(wall, 100.0);

    // No server time known: the epoch plus the time since start-up, and the device's local time.
    EXPECT_EQ(TimeUtil::ServerNow(0), DateTime(1970, 1, 1, 0, 1, 40));
    EXPECT_EQ(TimeUtil::ServerNowLocal(0), DateTime(2025, 6, 1, 13, 30, 0));
    EXPECT_EQ(TimeUtil::ServerNowLocal(0).Kind(), DateTimeKind::Local);

    TimeUtil::SyncRealtime = 90.0f;
    const DateTime server = TimeUtil::ServerNow(1'700'000'000'000);
    EXPECT_EQ(server, DateTime(2023, 11, 14, 22, 13, 30));
    EXPECT_EQ(server.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeUtil::ServerNowLocal(1'700'000'000'000), DateTime(2023, 11, 15, 3, 43, 30));
}

TEST(DateTimeUtilTest, FixedPatterns)
{
    ZoneAndClock zone("UTC0");
    zone.Freeze(DateTime(2030, 7, 8, 21, 4, 5, 0, DateTimeKind::Utc), 0);
    std::string text;
    EXPECT_TRUE(DateTimeUtil::FormatDate(DateTime(2024, 3, 5), "-", text));
    EXPECT_EQ(text, "2024-03-05");
    EXPECT_TRUE(DateTimeUtil::FormatDate(DateTime(2024, 3, 5), "d", text));
    EXPECT_EQ(text, "2024d03d05"); // the separator is never read as a pattern letter
    EXPECT_TRUE(DateTimeUtil::FormatDate(DateTime::MinValue(), "/", text));
    EXPECT_EQ(text, "2030/07/08");
    EXPECT_TRUE(DateTimeUtil::FormatTime(DateTime(2024, 3, 5, 15, 7, 9), ":", text));
    EXPECT_EQ(text, "03:07:09");
    EXPECT_TRUE(DateTimeUtil::FormatTime(DateTime::MinValue(), "-", text));
    EXPECT_EQ(text, "09-04-05");
    EXPECT_EQ(DateTimeUtil::FormatDateTime(DateTime(2024, 3, 5, 15, 7, 9)), "2024-03-05 15:07:09");

    const DateTime d(2024, 3, 5, 15, 7, 9);
    const struct {
        int kind;
        bool ok;
        const char* text;
    } kinds[] = {
        {0, true, "2024-03-05"}, {1, true, "2024-03-05 15:07:09"}, {2, true, "2024/03/05"},
        {3, true, "2024年03月05日"}, {4, true, "03-05"}, {5, true, "03/05"}, {6, true, "03月05日"},
        {7, true, "2024-03"}, {8, true, "2024/03"}, {9, true, "2024年03月"}, {10, false, ""}, {-1, false, ""},
    };
    for (const auto& k : kinds) {
        text = "old";
        EXPECT_EQ(DateTimeUtil::FormatByKind(d, k.kind, text), k.ok) << k.kind;
        EXPECT_EQ(text, k.text) << k.kind;
    }
    text = "old";
    EXPECT_FALSE(DateTimeUtil::FormatByKind(DateTime::MinValue(), 0, text));
    EXPECT_EQ(text, "");
}

TEST(DateTimeUtilTest, ElapsedTextAndDifference)
{
    const DateTime from(2024, 3, 5, 10, 0, 0);
    const struct {
        TimeSpan span;
        bool ok;
        const char* text;
    } cases[] = {
        {TimeSpan(2, 5, 0, 0), true, "2日"},
        {TimeSpan(1, 0, 0, 0), true, "1日"},
        {TimeSpan(0, 3, 10, 0), true, "3小时前"},
        {TimeSpan(0, 2, 0, 0), true, "2小时前"},
        {TimeSpan(0, 1, 20, 0), true, "80分钟前"},
        {TimeSpan(0, 0, 40, 30), true, "40分钟前"},
        {TimeSpan(0, 0, 0, 0), true, "0分钟前"},
        {TimeSpan(0, 0, -5, 0), false, ""},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        EXPECT_EQ(DateTimeUtil::ElapsedText(from, from + c.span, text), c.ok) << c.text;
        EXPECT_EQ(text, c.text);
    }

    const DateTime a(2024, 3, 5, 10, 0, 0);
    const DateTime b(2024, 3, 1, 8, 30, 0);
    TimeSpan ab;
    TimeSpan ba;
    EXPECT_TRUE(DateTimeUtil::Difference(a, b, ab));
    EXPECT_TRUE(DateTimeUtil::Difference(b, a, ba));
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(ab, TimeSpan(4, 1, 30, 0));
    TimeSpan none(5);
    EXPECT_FALSE(DateTimeUtil::Difference(DateTime::MinValue(), a, none));
    EXPECT_EQ(none, TimeSpan::Zero());
}

TEST(DateTimeUtilTest, UnixSecondsUseTheOffsetOfTheInstantItself)
{
    ZoneAndClock zone(CentralEurope);
    const struct {
        double seconds;
        DateTime local;
    } cases[] = {
        {0, DateTime(1970, 1, 1, 1, 0, 0)},
        {1'700'000'000, DateTime(2023, 11, 14, 23, 13, 20)}, // winter time, +1
        {1'720'000'000, DateTime(2024, 7, 3, 11, 46, 40)},   // summer time, +2
        {1'720'000'000.25, DateTime(2024, 7, 3, 11, 46, 40, 250)},
        // The hour that the change back repeats: both passes through 02:30 come back as themselves.
        {1'729'989'000, DateTime(2024, 10, 27, 2, 30, 0)}, // first pass, still summer time
        {1'729'992'600, DateTime(2024, 10, 27, 2, 30, 0)}, // second pass, winter time
        {1'711'848'600, DateTime(2024, 3, 31, 3, 30, 0)},  // just after the hour the change forward skips
    };
    for (const auto& c : cases) {
        const DateTime local = DateTimeUtil::FromUnixSeconds(c.seconds);
        EXPECT_EQ(local, c.local) << c.seconds;
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_DOUBLE_EQ(DateTimeUtil::ToUnixSeconds(local), c.seconds);
    }
    EXPECT_DOUBLE_EQ(DateTimeUtil::ToUnixSeconds(DateTime(2024, 7, 3, 9, 46, 40, 0, DateTimeKind::Utc)), 1'720'000'000);
    EXPECT_THROW(DateTimeUtil::FromUnixSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(DateTimeUtil::FromUnixSeconds(1e300), std::out_of_range);
}

TEST(ExactDoubleFormatterTest, EveryDigitOfTheBinaryValue)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1000000000000000055511151231257827021181583404541015625"},
        {1, "1"},
        {1024, "1024"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.0, "0"},
        {-0.0, "0"},
        {18446744073709551616.0, "18446744073709551616"},
        {1e22, "10000000000000000000000"},
        {std::numeric_limits<double>::infinity(), "+Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExactDoubleFormatter::Format(c.value), c.text);
    }
    // The smallest subnormal is 5^1074 / 10^1074: "0.", 323 zeros, then the 751 digits of 5^1074.
    const std::string tiny = ExactDoubleFormatter::Format(std::numeric_limits<double>::denorm_min());
    ASSERT_EQ(tiny.size(), 2u + 323u + 751u);
    EXPECT_EQ(tiny.substr(0, 2 + 323), "0." + std::string(323, '0'));
    EXPECT_EQ(tiny.substr(2 + 323, 17), "49406564584124654");
    EXPECT_EQ(tiny.back(), '5');
}

TEST(EndianConverterTest, AssemblesInItsByteOrderAndChecksTheIndex)
{
    const std::uint8_t one[] = {0x01, 0x00, 0x00, 0x00};
    const std::uint8_t ones[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12};
    EXPECT_TRUE(EndianConverter::Little.IsLittleEndian());
    EXPECT_EQ(EndianConverter::Big.Endianness(), ByteOrder::BigEndian);
    EXPECT_EQ(EndianConverter::Little.ToInt32(one, 0), 1);
    EXPECT_EQ(EndianConverter::Big.ToInt32(one, 0), 16777216);
    EXPECT_EQ(EndianConverter::Little.ToInt32(ones, 0), -1);
    EXPECT_EQ(EndianConverter::Little.ToInt32(ones, 4), 0x12345678);
    EXPECT_EQ(EndianConverter::Big.ToInt32(ones, 4), 0x78563412);
    for (const EndianConverter* converter : {&EndianConverter::Little, &EndianConverter::Big}) {
        EXPECT_THROW(converter->ToInt32(one, 1), std::out_of_range); // length - 3
        EXPECT_THROW(converter->ToInt32(one, -1), std::out_of_range);
        EXPECT_THROW(converter->ToInt32(std::span<const std::uint8_t>(one, 3), 0), std::out_of_range);
    }
    std::uint8_t written[4] = {};
    EndianConverter::Big.CopyBytes(0x0102, 2, written, 1);
    EXPECT_EQ(written[1], 0x01);
    EXPECT_EQ(written[2], 0x02);
}

} // namespace
} // namespace club
