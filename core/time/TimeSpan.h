/*
 * Holds a span as one signed 64-bit tick count and does its conversions, sums and comparisons on
 * that count. The component getters divide down to a unit and take the remainder, while the Total
 * getters express the whole span in one unit as a double. Spans built from doubles pass a range
 * check and throw when they do not fit; the integer constructor and the operators work on the
 * count directly, so their callers must keep results within 64 bits.
 */
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace club {

// A signed span of time in 100-nanosecond ticks, the unit of DateTime.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // The parts are simply summed, so one may be negative or exceed its usual range: 0 days and 25
    // hours give Days() 1 and Hours() 1.
    constexpr TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                       std::int64_t milliseconds = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond)
    {
    }

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, static_cast<double>(TicksPerSecond)); }
    static TimeSpan FromMilliseconds(double ms) { return FromUnits(ms, static_cast<double>(TicksPerMillisecond)); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components, each cut toward zero as the whole span is (a negative span has negative parts).
    constexpr std::int64_t Days() const { return ticks_ / TicksPerDay; }
    // The remainder keeps the sign of the span: -90 minutes give Hours() -1 and Minutes() -30.
    constexpr std::int64_t Hours() const { return ticks_ / TicksPerHour % 24; }
    constexpr std::int64_t Minutes() const { return ticks_ / TicksPerMinute % 60; }
    constexpr std::int64_t Seconds() const { return ticks_ / TicksPerSecond % 60; }
    constexpr std::int64_t Milliseconds() const { return ticks_ / TicksPerMillisecond % 1000; }
    // Counts the larger units too: a span of 1 h 30 min gives 90 here, but 30 from Minutes().
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerMinute); }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond); }
    constexpr double TotalMilliseconds() const
    {
        return static_cast<double>(ticks_) / static_cast<double>(TicksPerMillisecond);
    }

    // The absolute value; the most negative span has none.
    constexpr TimeSpan Duration() const
    {
        // -2^63 has no positive counterpart in 64 bits, so negating it would overflow.
        if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
            throw std::overflow_error("the most negative time span has no duration");
        }
        return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
    }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    // Compares tick counts, so 60 seconds equal 1 minute however each span was built.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static TimeSpan FromUnits(double value, double ticksPerUnit)
    {
        // Rounds to the nearest tick, halves away from zero: 0.00000016 s is 1.6 ticks and becomes
        // 2.
        const double ticks = std::round(value * ticksPerUnit);
        // 2^63 is exactly representable; anything at or beyond it (or NaN) has no tick count.
        if (!(ticks > -9223372036854775808.0 && ticks < 9223372036854775808.0)) {
            throw std::out_of_range("time span out of range");
        }
        // Must follow the check, because casting a double that does not fit the integer type is
        // undefined. The lower bound is excluded as well, so a span made here can always go
        // through Duration().
        return TimeSpan(static_cast<std::int64_t>(ticks));
    }

    std::int64_t ticks_ = 0;
};

} // namespace club
