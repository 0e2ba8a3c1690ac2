#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/time/TimeSpan.h"

namespace club {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic
// Gregorian), with a kind that says whether it is UTC, local (the device's zone) or unspecified.
// Comparisons look at the ticks only, whatever the kinds.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01

    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0..MaxTicks.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks), kind_(kind)
    {
        if (ticks < 0 || ticks > MaxTicks) {
            throw std::out_of_range("date-time ticks out of range");
        }
    }
    // Throws std::out_of_range for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The smallest value, which several helpers treat as "no date".
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

    // The current time from the installed time source (the engine's wall clock).
    static DateTime UtcNow();
    static DateTime Now();

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }

    // Each throws std::out_of_range when the result leaves the calendar.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }

    // Conversions through the device's time zone; an unspecified value counts as local when made
    // universal and as universal when made local. Results are clamped to the calendar's ends.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // The offset of the device's zone from UTC at this instant (taken as UTC unless kind is Local).
    TimeSpan LocalOffset() const;

    // Custom patterns: yyyy (also y, yy, yyy), M/MM, d/dd, H/HH (24 h), h/hh (12 h), m/mm, s/ss,
    // f..fffffff (fractions); text in '...' or "..." and a character after '\' are copied as they
    // are; every other character (UTF-8 included) is copied unchanged.
    std::string ToString(std::string_view pattern) const;

    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

private:
    // The universal ticks of this wall time by the usual guess (the later instant of a repeated hour).
    std::int64_t DefaultUniversalTicks() const;
    // The earlier instant of a wall time that a change back from daylight saving repeats, or -1.
    std::int64_t EarlierRepeatedTicks() const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    // Set by ToLocalTime for the first pass through a repeated hour; comparisons ignore it.
    bool earlierOfRepeated_ = false;
};

} // namespace club
