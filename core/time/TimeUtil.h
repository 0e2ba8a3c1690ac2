#pragma once

#include <cstdint>

#include "core/time/DateTime.h"

namespace club {

// The device's zone offset in whole hours, and the time as the game server sees it: the server's
// time at the last sync plus the time that has passed on the device since. Main thread only.
class TimeUtil {
public:
    // 100 marks the offset as not yet computed (no real offset is 100 hours).
    static constexpr int UtcOffsetNotComputed = 100;
    static inline int UtcOffsetHoursCache = UtcOffsetNotComputed;

    // Seconds since app start (single precision) at which the last server time arrived; 0 until
    // the network layer sets it.
    static inline float SyncRealtime = 0.0f;

    static constexpr DateTime Epoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};

    // Hours part of the local zone's offset from UTC now, cut toward zero (+5:30 gives 5, -3:30
    // gives -3); computed once per run.
    static int UtcOffsetHours();

    // serverTicks is the app configuration's `Ticks`: milliseconds since Epoch of the server's
    // time at the last sync, 0 while none is known.
    static DateTime ServerNow(std::int64_t serverTicks);
    // The server's time in the local zone, or the device's local time while no server time is known.
    static DateTime ServerNowLocal(std::int64_t serverTicks);

    // The same, from the app configuration's `Ticks`.
    static DateTime ServerNow();
    static DateTime ServerNowLocal();
};

} // namespace club
