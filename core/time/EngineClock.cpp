/*
 * Serves real time and UTC time straight from the engine on its main thread, and from a stored
 * copy elsewhere. Each engine read replaces one shared reading under a mutex; a call from another
 * thread copies that reading and adds the steady time elapsed since. Off the main thread the
 * result follows the engine's clocks only as closely as the last reading is recent, so Sample has
 * to keep running.
 */
#include "core/time/EngineClock.h"

#include <chrono>
#include <mutex>

#include "core/time/TimeSource.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"

namespace club {

namespace {

using Steady = std::chrono::steady_clock;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// realtime is in seconds and utcTicks in 100-nanosecond ticks; `at` is the steady-clock moment
// both belong to, without which they could not be carried forward.
struct Reading {
  bool valid = false;
  double realtime = 0;
  std::int64_t utcTicks = 0;
  Steady::time_point at;
};

std::mutex& ReadingMutex() {
  static std::mutex mutex;
  return mutex;
}

Reading& LastReading() {
  static Reading reading;
  return reading;
}

// The main thread alone is not enough: without a current player the engine is not read and the
// stored reading is used.
bool OnEngineThread() {
  return engine::IsMainThread() && engine::Player::Current() != nullptr;
}

Reading ReadEngine() {
  Reading reading;
  reading.valid = true;
  reading.realtime = engine::Time::GetRealtimeSinceStartup();
  reading.utcTicks = DateTime::UnixEpochTicks +
                     std::chrono::duration_cast<Ticks>(engine::Time::Now().time_since_epoch()).count();
  reading.at = Steady::now();
  // Locked only after the engine has been read, so other threads wait just for the copy.
  const std::lock_guard lock(ReadingMutex());
  LastReading() = reading;
  return reading;
}

// The last reading moved on by the steady clock; nothing when there was none yet.
bool Extrapolated(Reading& reading) {
  {
    const std::lock_guard lock(ReadingMutex());
    reading = LastReading();
  }
  if (!reading.valid) return false;
  const auto elapsed = Steady::now() - reading.at;
  reading.realtime += std::chrono::duration<double>(elapsed).count();
  // An elapsed 1.5 s adds 1.5 to realtime and 15,000,000 to utcTicks.
  reading.utcTicks += std::chrono::duration_cast<Ticks>(elapsed).count();
  return true;
}

double Realtime() {
  if (OnEngineThread()) return ReadEngine().realtime;
  Reading reading;
  if (Extrapolated(reading)) return reading.realtime;
  return 0.0;
}

DateTime UtcNow() {
  Reading reading;
  if (OnEngineThread()) {
    reading = ReadEngine();
  } else if (!Extrapolated(reading)) {
    // Before the first reading the system clock stands in here, whereas Realtime gives 0.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(DateTime::UnixEpochTicks + std::chrono::duration_cast<Ticks>(now).count(),
                    DateTimeKind::Utc);
  }
  return DateTime(reading.utcTicks, DateTimeKind::Utc);
}

}  // namespace

void EngineClock::Install() {
  TimeSource::Install(&Realtime, &UtcNow);
}

void EngineClock::Uninstall() {
  TimeSource::Install(nullptr, nullptr);
  const std::lock_guard lock(ReadingMutex());
  // Clearing the reading keeps a later Install from extrapolating from an old one.
  LastReading() = Reading{};
}

void EngineClock::Sample() {
  if (OnEngineThread()) ReadEngine();
}

}  // namespace club
