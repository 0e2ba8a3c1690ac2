#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"

namespace club {

// Date and time texts in the fixed patterns the screens use, Unix seconds, and spans.
// DateTime::MinValue() is the "empty date". Main thread only.
class DateTimeUtil {
public:
    // "yyyy{sep}MM{sep}dd"; the empty date formats the current local date. Always true.
    static bool FormatDate(DateTime value, std::string_view separator, std::string& text);
    // "hh{sep}mm{sep}ss" on the 12-hour clock without an AM/PM mark; the empty date formats now.
    static bool FormatTime(DateTime value, std::string_view separator, std::string& text);
    // "yyyy-MM-dd HH:mm:ss".
    static std::string FormatDateTime(DateTime value);
    // The pattern of kind 0..9; false and empty text for another kind or the empty date.
    static bool FormatByKind(DateTime value, std::int32_t kind, std::string& text);

    // Local date-time of a Unix time stamp; ToUnixSeconds is its inverse. Throws std::out_of_range
    // for a value outside the calendar (NaN included).
    static DateTime FromUnixSeconds(double seconds);
    static double ToUnixSeconds(DateTime value);

    // |a - b|; false and a zero span when either is the empty date.
    static bool Difference(DateTime a, DateTime b, TimeSpan& span);
    // "N日" from one day, "N小时前" from two hours, else "N分钟前"; false and the empty text when
    // to lies before from.
    static bool ElapsedText(DateTime from, DateTime to, std::string& text);
};

} // namespace club
