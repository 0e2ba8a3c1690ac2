#include "core/time/DateTimeUtil.h"

#include <array>

#include "core/time/TimeUtil.h"

namespace club {

namespace {

constexpr std::array<std::string_view, 10> KindPatterns = {
    "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd", "yyyy年MM月dd日", "MM-dd",
    "MM/dd",      "MM月dd日",            "yyyy-MM",    "yyyy/MM",        "yyyy年MM月",
};

DateTime OrNow(DateTime value)
{
    return value == DateTime::MinValue() ? DateTime::Now() : value;
}

// Three fields joined by the separator, which is copied as it is (never read as a pattern).
std::string Join3(DateTime value, std::string_view a, std::string_view b, std::string_view c, std::string_view separator)
{
    std::string text = value.ToString(a);
    text += separator;
    text += value.ToString(b);
    text += separator;
    text += value.ToString(c);
    return text;
}

} // namespace

bool DateTimeUtil::FormatDate(DateTime value, std::string_view separator, std::string& text)
{
    text = Join3(OrNow(value), "yyyy", "MM", "dd", separator);
    return true;
}

bool DateTimeUtil::FormatTime(DateTime value, std::string_view separator, std::string& text)
{
    text = Join3(OrNow(value), "hh", "mm", "ss", separator);
    return true;
}

std::string DateTimeUtil::FormatDateTime(DateTime value)
{
    return value.ToString("yyyy-MM-dd HH:mm:ss");
}

bool DateTimeUtil::FormatByKind(DateTime value, std::int32_t kind, std::string& text)
{
    if (kind < 0 || kind >= static_cast<std::int32_t>(KindPatterns.size()) || value == DateTime::MinValue()) {
        text.clear();
        return false;
    }
    text = value.ToString(KindPatterns[static_cast<std::size_t>(kind)]);
    return true;
}

DateTime DateTimeUtil::FromUnixSeconds(double seconds)
{
    // The zone's offset at the instant itself, so dates across a daylight-saving change (or a
    // zone whose offset moved since 1970) come out as the device shows them.
    return TimeUtil::Epoch.AddSeconds(seconds).ToLocalTime();
}

double DateTimeUtil::ToUnixSeconds(DateTime value)
{
    return (value.ToUniversalTime() - TimeUtil::Epoch).TotalSeconds();
}

bool DateTimeUtil::Difference(DateTime a, DateTime b, TimeSpan& span)
{
    if (a == DateTime::MinValue() || b == DateTime::MinValue()) {
        span = TimeSpan::Zero();
        return false;
    }
    span = (a - b).Duration();
    return true;
}

bool DateTimeUtil::ElapsedText(DateTime from, DateTime to, std::string& text)
{
    text.clear();
    const TimeSpan span = to - from;
    if (span < TimeSpan::Zero()) {
        return false;
    }
    if (span.Days() >= 1) {
        text = std::to_string(span.Days()) + "日";
    } else if (span.Hours() >= 2) {
        text = std::to_string(span.Hours()) + "小时前";
    } else {
        // Under two hours the whole minutes count, so 1 h 20 min reads 80分钟前.
        text = std::to_string(span.Ticks() / TimeSpan::TicksPerMinute) + "分钟前";
    }
    return true;
}

} // namespace club
