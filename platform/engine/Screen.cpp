/*
 * Reads and writes the screen settings held in the current device's state, so each call acts on
 * whichever device is current then.
 */
#include "platform/engine/Screen.h"

#include <algorithm>

#include "platform/engine/DeviceState.h"

namespace engine {
namespace {
detail::ScreenState& State() {
  return detail::CurrentDevice().screen;
}
}  // namespace

int Screen::GetWidth() {
  return State().width;
}
int Screen::GetHeight() {
  return State().height;
}

void Screen::SetResolution(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

Rect Screen::GetSafeArea() {
  const detail::ScreenState& state = State();
  // Until SetSafeArea stores a rectangle, this follows the resolution: 1280 x 720 gives (0, 0,
  // 1280, 720). A stored one is returned unchanged even after SetResolution.
  return state.safeArea.value_or(
      Rect{0, 0, static_cast<float>(state.width), static_cast<float>(state.height)});
}

void Screen::SetSafeArea(const Rect& area) {
  State().safeArea = area;
}
int Screen::GetSleepTimeout() {
  return State().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
  State().sleepTimeout = timeout;
}
float Screen::GetDpi() {
  return State().dpi;
}
void Screen::SetDpi(float dpi) {
  State().dpi = dpi;
}

}  // namespace engine
