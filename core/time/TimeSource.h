#pragma once

#include <cstdint>
#include <functional>

#include "core/time/DateTime.h"

namespace club {

// Where the core's time helpers read the clocks. The engine owns real time since start-up and the
// wall clock (tests tick them deterministically), so the start-up installs functions that read the
// engine's clocks; until then the process's own steady clock and the system clock serve.
class TimeSource {
public:
    using RealtimeFunction = std::function<double()>; // seconds since the app started
    using UtcNowFunction = std::function<DateTime()>;  // current UTC date-time

    // An empty function puts that clock's default back. Callable from any thread.
    static void Install(RealtimeFunction realtimeSinceStartup, UtcNowFunction utcNow);

    static double RealtimeSinceStartup();
    static DateTime UtcNow();
    // UtcNow as whole milliseconds since 1970-01-01 UTC.
    static std::int64_t UnixMilliseconds();
};

} // namespace club
