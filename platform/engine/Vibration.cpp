/*
 * Keeps the vibrator flag and the recorded durations in the current device's state, not in the
 * class, so they change with the current device. Removing the vibrator stops further recording but
 * leaves earlier entries in place.
 */
#include "platform/engine/Vibration.h"

#include "platform/engine/DeviceState.h"

namespace engine {

bool Vibration::HasVibrator() {
  return detail::CurrentDevice().hasVibrator;
}
void Vibration::SetHasVibrator(bool present) {
  detail::CurrentDevice().hasVibrator = present;
}

void Vibration::Vibrate(int milliseconds) {
  detail::DeviceState& device = detail::CurrentDevice();
  if (!device.hasVibrator || milliseconds < 1) return;
  device.vibrations.push_back(milliseconds);
}

std::vector<int> Vibration::GetRecorded() {
  return detail::CurrentDevice().vibrations;
}
void Vibration::ClearRecorded() {
  detail::CurrentDevice().vibrations.clear();
}

}  // namespace engine
