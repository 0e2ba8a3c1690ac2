#pragma once

namespace club {

// Points the core's time source at the engine's clocks (real time since start-up and the wall
// clock, which tests tick deterministically). The engine's clocks belong to the main thread, so
// other threads get the last main-thread reading moved on by the steady clock since it was taken.
class EngineClock {
 public:
  static void Install();
  // The process's own clocks again.
  static void Uninstall();
  // Takes a fresh reading (main thread; the start-up calls it once per frame).
  static void Sample();
};

}  // namespace club
