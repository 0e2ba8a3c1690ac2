/*
 * Records the controls drawn during an immediate-mode pass and tells each button whether it was
 * pressed. A press comes either from a label queued by PressButton for the next pass or from a
 * mouse or touch release inside the rectangle. All of it lives in the current device's GuiState.
 */
#include "platform/engine/Gui.h"

#include <algorithm>

#include "platform/engine/DeviceState.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

namespace engine {
namespace {

detail::GuiState& State() {
  return detail::CurrentDevice().gui;
}

// Screen pixels (y up) to interface units (y down).
Vector2 ToGui(Vector2 screen) {
  // With a screen height of 720, a pointer at y 700 becomes 20, near the top.
  return {screen.x, static_cast<float>(Screen::GetHeight()) - screen.y};
}

bool ReleasedInside(const Rect& rect) {
  if (Input::GetMouseButtonUp(0) && rect.Contains(ToGui(Input::GetMousePosition().XY()))) return true;
  for (const Touch& touch : Input::GetTouches()) {
    if (touch.phase == TouchPhase::Ended && rect.Contains(ToGui(touch.position))) return true;
  }
  return false;
}

}  // namespace

bool Gui::Button(const Rect& rect, std::string_view label) {
  detail::GuiState& state = State();
  if (!state.inPass) return false;
  state.drawing.push_back(GuiControl{"Button", rect, std::string(label)});
  // A queued press is used up by the first button with its label, so two buttons sharing a label
  // need two presses.
  auto it = std::find(state.presses.begin(), state.presses.end(), label);
  if (it != state.presses.end()) {
    state.presses.erase(it);  // one press, one button
    return true;
  }
  return ReleasedInside(rect);
}

void Gui::Label(const Rect& rect, std::string_view text) {
  detail::GuiState& state = State();
  if (state.inPass) state.drawing.push_back(GuiControl{"Label", rect, std::string(text)});
}

void Gui::PressButton(std::string label) {
  State().pendingPresses.push_back(std::move(label));
}

std::vector<GuiControl> Gui::GetLastPassControls() {
  return State().drawn;
}

}  // namespace engine
