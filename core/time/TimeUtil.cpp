/*
 * Works out the zone offset once, and turns the server's last known time into a current one by
 * adding the real time elapsed since the sync. The overloads without arguments pass
 * AppConfig::Ticks on; those ticks and SyncRealtime must come from the same sync, or the result is
 * off by the gap between them.
 */
#include "core/time/TimeUtil.h"

#include "core/app/AppConfig.h"
#include "core/time/TimeSource.h"

namespace club {

int TimeUtil::UtcOffsetHours()
{
    if (UtcOffsetHoursCache == UtcOffsetNotComputed) {
        const TimeSpan offset = TimeSource::UtcNow().LocalOffset();
        UtcOffsetHoursCache = static_cast<int>(offset.Ticks() / TimeSpan::TicksPerHour);
    }
    return UtcOffsetHoursCache;
}

DateTime TimeUtil::ServerNow(std::int64_t serverTicks)
{
    // Both values are single precision, as the network layer stores the sync time.
    const float elapsed = static_cast<float>(TimeSource::RealtimeSinceStartup()) - SyncRealtime;
    // With serverTicks 1,000, SyncRealtime 20 and a real time of 25, the result is 6 seconds past
    // Epoch.
    return Epoch.AddMilliseconds(static_cast<double>(serverTicks)).AddSeconds(static_cast<double>(elapsed));
}

DateTime TimeUtil::ServerNowLocal(std::int64_t serverTicks)
{
    // Without this case an unknown server time would show as a date close to 1970.
    if (serverTicks != 0) {
        return ServerNow(serverTicks).ToLocalTime();
    }
    return DateTime::Now();
}

DateTime TimeUtil::ServerNow()
{
    return ServerNow(AppConfig::Ticks);
}

DateTime TimeUtil::ServerNowLocal()
{
    return ServerNowLocal(AppConfig::Ticks);
}

} // namespace club
