#include "core/time/DateTime.h"

#include <ctime>

#include "core/time/TimeSource.h"

namespace club {

namespace {

constexpr std::int64_t DaysFrom0001To1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

constexpr Civil CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

Civil CivilOf(std::int64_t ticks)
{
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysFrom0001To1970);
}

std::int64_t Clamp(std::int64_t ticks)
{
    return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

// Offset of the device's zone at a UTC instant given in ticks.
std::int64_t OffsetTicksAtUtc(std::int64_t utcTicks)
{
    std::int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if ((utcTicks - DateTime::UnixEpochTicks) % TimeSpan::TicksPerSecond < 0) {
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

void AppendNumber(std::string& out, long long value, int width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) {
        out += '-';
    }
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("date-time component out of range");
    }
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysFrom0001To1970;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow()
{
    return TimeSource::UtcNow();
}

DateTime DateTime::Now()
{
    return TimeSource::UtcNow().ToLocalTime();
}

int DateTime::Year() const
{
    return CivilOf(ticks_).year;
}

int DateTime::Month() const
{
    return CivilOf(ticks_).month;
}

int DateTime::Day() const
{
    return CivilOf(ticks_).day;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const
{
    if ((ticks > 0 && ticks_ > MaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
        throw std::out_of_range("date-time arithmetic leaves the calendar");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::ToLocalTime() const
{
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    DateTime local(Clamp(ticks_ + OffsetTicksAtUtc(ticks_)), DateTimeKind::Local);
    // In the hour that a change back from daylight saving repeats, the wall time alone names two
    // instants: remember which one this was, so that ToUniversalTime gives this instant back.
    local.earlierOfRepeated_ = local.DefaultUniversalTicks() != ticks_ && local.EarlierRepeatedTicks() == ticks_;
    return local;
}

std::int64_t DateTime::DefaultUniversalTicks() const
{
    // Guess the offset from the wall time itself, then correct it with the offset at the guessed
    // instant (differs only near a daylight-saving change).
    const std::int64_t first = OffsetTicksAtUtc(ticks_);
    std::int64_t utc = ticks_ - first;
    const std::int64_t second = OffsetTicksAtUtc(Clamp(utc));
    if (second != first) {
        utc = ticks_ - second;
    }
    return Clamp(utc);
}

std::int64_t DateTime::EarlierRepeatedTicks() const
{
    // The zone's offsets a day either side: a wall time inside a repeated hour is reached from
    // both, and the larger offset gives the earlier instant. -1 when the time is not repeated.
    const std::int64_t before = OffsetTicksAtUtc(Clamp(ticks_ - TimeSpan::TicksPerDay));
    const std::int64_t after = OffsetTicksAtUtc(Clamp(ticks_ + TimeSpan::TicksPerDay));
    if (before == after) {
        return -1;
    }
    const auto reaches = [this](std::int64_t offset) {
        const std::int64_t utc = Clamp(ticks_ - offset);
        return OffsetTicksAtUtc(utc) == offset ? utc : -1;
    };
    const std::int64_t a = reaches(before);
    const std::int64_t b = reaches(after);
    if (a < 0 || b < 0 || a == b) {
        return -1;
    }
    return a < b ? a : b;
}

DateTime DateTime::ToUniversalTime() const
{
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    if (earlierOfRepeated_) {
        const std::int64_t earlier = EarlierRepeatedTicks();
        if (earlier >= 0) {
            return DateTime(earlier, DateTimeKind::Utc);
        }
    }
    return DateTime(DefaultUniversalTicks(), DateTimeKind::Utc);
}

TimeSpan DateTime::LocalOffset() const
{
    const std::int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    return TimeSpan(OffsetTicksAtUtc(utc));
}

std::string DateTime::ToString(std::string_view pattern) const
{
    const Civil civil = CivilOf(ticks_);
    std::string out;
    out.reserve(pattern.size() + 8);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < pattern.size()) {
                out += pattern[i + 1];
            }
            i += 2;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        const int width = static_cast<int>(run);
        switch (c) {
        case 'y':
            if (run <= 2) {
                AppendNumber(out, civil.year % 100, width);
            } else {
                AppendNumber(out, civil.year, width);
            }
            break;
        case 'M': AppendNumber(out, civil.month, width > 2 ? 2 : width); break;
        case 'd': AppendNumber(out, civil.day, width > 2 ? 2 : width); break;
        case 'H': AppendNumber(out, Hour(), width > 2 ? 2 : width); break;
        case 'h': AppendNumber(out, Hour() % 12 == 0 ? 12 : Hour() % 12, width > 2 ? 2 : width); break;
        case 'm': AppendNumber(out, Minute(), width > 2 ? 2 : width); break;
        case 's': AppendNumber(out, Second(), width > 2 ? 2 : width); break;
        case 'f': {
            std::string fraction;
            AppendNumber(fraction, ticks_ % TimeSpan::TicksPerSecond, 7);
            out.append(fraction, 0, run > 7 ? 7 : run);
            break;
        }
        default: out.append(pattern.substr(i, run)); break;
        }
        i += run;
    }
    return out;
}

} // namespace club
