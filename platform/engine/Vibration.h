#pragma once

#include <vector>

namespace engine {

// The device's vibrator. Headless, each vibration is only recorded (for tests).
class Vibration {
 public:
  static bool HasVibrator();
  static void SetHasVibrator(bool present);
  // Ignored (not recorded) without a vibrator or for a duration below 1 ms.
  static void Vibrate(int milliseconds);
  // Durations of the vibrations so far, in order.
  static std::vector<int> GetRecorded();
  static void ClearRecorded();
};

}  // namespace engine
