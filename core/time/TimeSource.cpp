/*
 * Hands out real time and UTC time from installed functions, or from the process's own clocks
 * where a function is empty. Both functions sit in one immutable object behind a mutex: Install
 * swaps the whole object, and a read takes its own shared pointer first and then calls without the
 * lock. UnixMilliseconds goes through UtcNow, so it follows whichever clock is installed.
 */
#include "core/time/TimeSource.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace club {

namespace {

struct Clocks {
    TimeSource::RealtimeFunction realtime;
    TimeSource::UtcNowFunction utcNow;
};

std::mutex& ClocksMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Clocks>& InstalledClocks()
{
    // Starts as a pair of empty functions, so a read before the first Install finds an object and
    // uses the defaults.
    static std::shared_ptr<const Clocks> clocks = std::make_shared<const Clocks>();
    return clocks;
}

std::shared_ptr<const Clocks> CurrentClocks()
{
    const std::lock_guard lock(ClocksMutex());
    return InstalledClocks();
}

const std::chrono::steady_clock::time_point ProcessStart = std::chrono::steady_clock::now();

} // namespace

void TimeSource::Install(RealtimeFunction realtimeSinceStartup, UtcNowFunction utcNow)
{
    auto clocks = std::make_shared<const Clocks>(Clocks{std::move(realtimeSinceStartup), std::move(utcNow)});
    const std::lock_guard lock(ClocksMutex());
    InstalledClocks() = std::move(clocks);
}

double TimeSource::RealtimeSinceStartup()
{
    // The local pointer keeps the function alive if another thread installs a new pair during the
    // call. As the lock is already released, the function may itself use TimeSource without
    // deadlock.
    const auto clocks = CurrentClocks();
    if (clocks->realtime) {
        return clocks->realtime();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - ProcessStart).count();
}

DateTime TimeSource::UtcNow()
{
    const auto clocks = CurrentClocks();
    if (clocks->utcNow) {
        return clocks->utcNow();
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

std::int64_t TimeSource::UnixMilliseconds()
{
    // Integer division drops the rest: 19,999 ticks past the epoch give 1 ms.
    return (UtcNow().Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

} // namespace club
