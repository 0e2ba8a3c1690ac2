/*
 * Drives sliders and a scrollbar through their setters and through simulated clicks and drags,
 * then checks the value, the change notices and the anchors of the handle and fill rectangles. The
 * fixture gives each test its own player and canvas. Sliders from MakeSlider append each notice to
 * heard, so a test clears that list before a step whose notices it wants to see alone. Stretched
 * supplies the full-size areas in which the handle and fill anchors act as fractions of the track.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using engine::RectTransform;
using namespace engine::UI;

namespace {

// The listeners push into heard, which is declared before the player and so outlives it during
// teardown. The canvas comes last because it is made while the player is running.
class ControlsTest : public ::testing::Test {
 protected:
  std::vector<float> heard;
  engine::Player player;
  Canvas* canvas = ui_test::MakeCanvas();

  Slider* MakeSlider(float min, float max) {
    auto* slider = ui_test::MakeUi<Slider>("Slider", canvas->GetGameObject(), {0, 0, 200, 20});
    // The image gives the pointer a graphic to hit on the slider.
    slider->GetGameObject()->AddComponent<Image>();
    slider->SetMaxValue(max);
    slider->SetMinValue(min);
    // The listener is added after the range is set, so the setup leaves nothing in heard.
    slider->GetOnValueChanged().AddListener([this](float v) { heard.push_back(v); });
    return slider;
  }
};

// Anchors from (0, 0) to (1, 1) with a zero size make the rectangle cover its parent exactly.
RectTransform* Stretched(const char* name, engine::GameObject* parent) {
  auto* rect = ui_test::MakeUi<RectTransform>(name, parent, {0, 0, 0, 0});
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  return rect;
}

}  // namespace

TEST_F(ControlsTest, SliderNotifiesOnlyOnChangeAndClampsToItsRange) {
  Slider* slider = MakeSlider(0, 10);
  struct Step {
    const char* what;
    // A plain function pointer takes no capturing lambda, so a step can work on nothing but the
    // slider it is given.
    void (*act)(Slider&);
    float value;
    std::vector<float> heard;  // the notifications of this step
  };
  // The steps share one slider, so each starts from the value and range the last one left, and
  // their order matters. For "min raised above value" the value is 5: raising the maximum to 9
  // changes nothing, then the minimum of 6 lifts the value to 6, which gives one notice.
  const Step steps[] = {
      {"inside", [](Slider& s) { s.SetValue(4); }, 4, {4}},
      {"same again", [](Slider& s) { s.SetValue(4); }, 4, {}},
      {"above max", [](Slider& s) { s.SetValue(25); }, 10, {10}},
      {"above max again", [](Slider& s) { s.SetValue(99); }, 10, {}},
      {"below min", [](Slider& s) { s.SetValue(-3); }, 0, {0}},
      {"not a number", [](Slider& s) { s.SetValue(std::nanf("")); }, 0, {}},
      {"without notify", [](Slider& s) { s.SetValueWithoutNotify(7); }, 7, {}},
      {"max lowered below value", [](Slider& s) { s.SetMaxValue(5); }, 5, {5}},
      {"min raised above value", [](Slider& s) { s.SetMaxValue(9), s.SetMinValue(6); }, 6, {6}},
      {"whole numbers round", [](Slider& s) { s.SetMaxValue(9), s.SetValue(7.6f); }, 8, {8}},
      {"whole numbers same after rounding", [](Slider& s) { s.SetValue(8.2f); }, 8, {}},
      {"normalised", [](Slider& s) { s.SetNormalizedValue(1); }, 9, {9}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The switch comes before the clear, so a notice from the switch itself would not count for
    // the step. Whole numbers stay on for the steps that follow.
    if (std::string(step.what) == "whole numbers round") slider->SetWholeNumbers(true);
    heard.clear();
    step.act(*slider);
    EXPECT_FLOAT_EQ(slider->GetValue(), step.value);
    EXPECT_EQ(heard, step.heard);
  }
}

TEST_F(ControlsTest, SliderPointerDownAndDragSetTheValueAlongTheTrack) {
  Slider* slider = MakeSlider(0, 100);
  RectTransform* area = Stretched("Handle Slide Area", slider->GetGameObject());
  auto* handle = ui_test::MakeUi<RectTransform>("Handle", area->GetGameObject(), {0, 0, 20, 20});
  slider->SetHandleRect(handle);
  RectTransform* fill = Stretched("Fill", Stretched("Fill Area", slider->GetGameObject())->GetGameObject());
  slider->SetFillRect(fill);
  // Pointer positions are tested against laid-out rectangles, so the layout is brought up to date
  // before the first click.
  Canvas::ForceUpdateCanvases();
  // The track spans x 540..740 on the 1280 x 720 screen.
  EventSystem::ClickAt({590, 360});
  // (590 - 540) / 200 is 0.25 of the track, which is 25 in the range 0 to 100. The fill's right
  // edge and the handle follow the same fraction.
  EXPECT_FLOAT_EQ(slider->GetValue(), 25);
  EXPECT_FLOAT_EQ(fill->GetAnchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, 0.25f);
  EventSystem::DragAt({690, 360}, {900, 360}, 4);
  // The drag ends at x 900, beyond the track's end at 740, so the value stops at the maximum.
  EXPECT_FLOAT_EQ(slider->GetValue(), 100);
  EXPECT_EQ(heard.front(), 25);
  EXPECT_EQ(heard.back(), 100);
  slider->SetInteractable(false);
  heard.clear();
  EventSystem::ClickAt({560, 360});
  // On an interactable slider x 560 would mean 10, a change that would be heard.
  EXPECT_TRUE(heard.empty());
}

TEST_F(ControlsTest, ScrollbarHoldsValueToStepsAndPlacesTheHandle) {
  auto* bar = ui_test::MakeUi<Scrollbar>("Bar", canvas->GetGameObject(), {0, 0, 200, 20});
  RectTransform* area = Stretched("Sliding Area", bar->GetGameObject());
  RectTransform* handle = Stretched("Handle", area->GetGameObject());
  bar->SetHandleRect(handle);
  bar->SetSize(0.25f);
  std::vector<float> values;
  bar->GetOnValueChanged().AddListener([&](float v) { values.push_back(v); });
  bar->SetValue(0.5f);
  // The handle travels over the part of the track it does not cover: it starts at 0.5 * (1 - 0.25)
  // = 0.375 and ends 0.25 later, at 0.625.
  EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, 0.375f);
  EXPECT_FLOAT_EQ(handle->GetAnchorMax().x, 0.625f);
  // 2 is held to 1, which is the second entry expected in values.
  bar->SetValue(2);
  bar->SetNumberOfSteps(3);  // 0, 0.5, 1
  // With three steps 0.7 * 2 = 1.4 rounds to 1, giving 1 / 2 = 0.5.
  bar->SetValue(0.7f);
  bar->SetValue(0.6f);  // still 0.5 after the steps: no notice
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.5f}));
  bar->SetDirection(Scrollbar::Direction::RightToLeft);
  // Zero steps makes the value continuous again.
  bar->SetNumberOfSteps(0);
  bar->SetValue(0);
  // From right to left the value 0 sits at the right end, so the handle covers 0.75 to 1.
  EXPECT_FLOAT_EQ(handle->GetAnchorMax().x, 1);
  EXPECT_FLOAT_EQ(handle->GetAnchorMin().x, 0.75f);
}
