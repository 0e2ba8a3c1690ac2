/*
 * Answers wall-clock questions through DateTime and keeps a current and a peak value in one shared
 * instance.
 */
#include "core/time/TickClock.h"

#include <exception>

namespace club {

TickClock& TickClock::Instance() {
  static TickClock clock;
  return clock;
}

DateTime TickClock::Now() {
  return DateTime::Now();
}

std::uint32_t TickClock::UnixSeconds() {
  try {
    const DateTime epoch = DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
    // Whole seconds only: 19,999,999 ticks give 1. A clock well before 1970 gives a negative
    // count, hence 0.
    const std::int64_t seconds = (Now() - epoch).Ticks() / TimeSpan::TicksPerSecond;
    if (seconds < 0 || seconds > static_cast<std::int64_t>(UINT32_MAX)) return 0;
    return static_cast<std::uint32_t>(seconds);
  } catch (const std::exception&) {
    return 0;
  }
}

float TickClock::MillisToSeconds(int milliseconds) {
  // 49 gives 0 and 50 gives 0.05. The cast keeps the comparison signed; compared as unsigned, a
  // negative input would look huge and pass.
  if (milliseconds < static_cast<int>(MinMillis)) return 0.0f;
  return static_cast<float>(milliseconds) / 1000.0f;
}

void TickClock::Record(std::uint32_t v) noexcept {
  current_ = v;
  if (v > peak_) peak_ = v;
}

}  // namespace club
