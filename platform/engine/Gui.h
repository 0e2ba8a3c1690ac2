#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Rect.h"

namespace engine {

// A control drawn in one immediate-mode interface pass.
struct GuiControl {
  std::string kind;  // "Button", "Label"
  Rect rect;
  std::string text;
};

// The immediate-mode interface, drawn by components in their OnGUI pass. Rectangles are in
// screen units from the top-left corner, y growing downwards. Nothing is drawn headless; the
// controls of the last pass are kept for tests.
class Gui {
 public:
  // Draws a button; true in the pass in which it was pressed: by a test (PressButton with its
  // label) or by the primary pointer button or a touch released inside it this frame. False
  // outside the interface pass.
  static bool Button(const Rect& rect, std::string_view label);
  static void Label(const Rect& rect, std::string_view text);

  // Presses the button with this label in the next interface pass (not kept beyond that pass).
  static void PressButton(std::string label);
  // The controls of the last finished interface pass, in drawing order.
  static std::vector<GuiControl> GetLastPassControls();
};

}  // namespace engine
