#pragma once

#include <chrono>

namespace engine {

// The clocks of the running player (all zero without one). Inside FixedUpdate, GetTime and
// GetDeltaTime give the fixed-step values.
class Time {
 public:
  // Game time (scaled) at the start of the frame, seconds.
  static double GetTime();
  static float GetDeltaTime();
  static double GetUnscaledTime();
  static float GetUnscaledDeltaTime();
  static double GetFixedTime();
  static float GetFixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float GetMaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float GetTimeScale();
  // Negative and non-finite values are refused.
  static void SetTimeScale(float scale);
  // Frames started since the player began (the current frame included).
  static int GetFrameCount();
  // Real time since start-up; in deterministic mode it advances with the ticks.
  static float GetRealtimeSinceStartup();
  // The wall clock; in deterministic mode the settable start instant plus the ticked time.
  static std::chrono::system_clock::time_point Now();
};

}  // namespace engine
