#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "ui/UIComponentTypes.h"

namespace ui_components_test {

// A player with an overlay canvas over the 1280 x 720 screen, the UI components registered.
class UiComponentsTest : public ::testing::Test {
 protected:
  UiComponentsTest() { club::RegisterUIComponentTypes(); }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
};

}  // namespace ui_components_test
