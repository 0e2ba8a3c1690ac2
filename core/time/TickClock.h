#pragma once

#include <cstdint>

#include "core/time/DateTime.h"

namespace club {

// A process-wide clock record: the last tick in milliseconds (which the script utility reads), the
// elapsed seconds and a current and peak value. Nothing advances the tick: it stays 0.
class TickClock {
 public:
  // Millisecond spans below this count as no time.
  static constexpr std::uint32_t MinMillis = 50;

  static TickClock& Instance();

  // The local date and time.
  static DateTime Now();
  // The local time now minus 1970-01-01 00:00 taken as UTC and converted to local time, in whole
  // seconds; 0 when that does not fit.
  static std::uint32_t UnixSeconds();
  // 0 below MinMillis, else the milliseconds as seconds.
  static float MillisToSeconds(int milliseconds);

  std::uint32_t LastTick() const noexcept { return lastTick_; }
  float Elapsed() const noexcept { return elapsed_; }
  std::uint32_t Current() const noexcept { return current_; }
  std::uint32_t Peak() const noexcept { return peak_; }
  // Current becomes v, and the peak too when v is above it.
  void Record(std::uint32_t v) noexcept;

 private:
  TickClock() = default;

  std::uint32_t lastTick_ = 0;
  float elapsed_ = 0;
  std::uint32_t current_ = 0;
  std::uint32_t peak_ = 0;
};

}  // namespace club
