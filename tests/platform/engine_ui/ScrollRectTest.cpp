#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using engine::Input;
using engine::RectTransform;
using engine::Vector2;
using namespace engine::UI;

namespace {

constexpr double kFrame = 0.125;

// A 200 x 200 view in the middle of the 1280 x 720 screen (x 540..740, y 260..460) over a
// 200 x 1000 content whose top starts at the view's top (vertical position 1).
class ScrollRectTest : public ::testing::Test {
 protected:
  std::vector<Vector2> heard;
  engine::Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;

  void SetUp() override {
    scroll = ui_test::MakeUi<ScrollRect>("Scroll", canvas->GetGameObject(), {0, 0, 200, 200});
    scroll->GetGameObject()->AddComponent<Image>();
    content = ui_test::MakeUi<RectTransform>("Content", scroll->GetGameObject(), {0, 0, 200, 1000});
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->GetOnValueChanged().AddListener([this](Vector2 p) { heard.push_back(p); });
  }

  float Y() const { return content->GetAnchoredPosition().y; }

  void Frame(Vector2 mouse, bool down) {
    Input::FeedMousePosition(mouse);
    Input::FeedMouseButton(0, down);
    player.Tick(1, kFrame);
  }
};

}  // namespace

TEST_F(ScrollRectTest, DragThenInertiaDeceleratesOverFrames) {
  Frame({640, 360}, true);
  for (float y : {400.0f, 440.0f, 480.0f}) Frame({640, y}, true);
  // The drag starts where the pointer passed the threshold (400): 80 px of travel.
  EXPECT_FLOAT_EQ(Y(), 80);
  EXPECT_TRUE(scroll->IsDragging());
  // Velocity eased towards the last frames' 320 px/s.
  EXPECT_FLOAT_EQ(scroll->GetVelocity().y, 320);
  Frame({640, 480}, false);
  EXPECT_FALSE(scroll->IsDragging());

  // From here the content coasts: v *= 0.135^dt, y += v dt, until |v| < 1.
  float v = 320;
  float y = 80;
  v *= std::pow(0.135f, 0.125f);
  y += v * 0.125f;
  EXPECT_NEAR(Y(), y, 1e-3);
  for (int frame = 0; frame < 5; ++frame) {
    player.Tick(1, kFrame);
    v *= std::pow(0.135f, 0.125f);
    y += v * 0.125f;
    EXPECT_NEAR(Y(), y, 1e-3) << "frame " << frame;
  }
  player.Tick(40, kFrame);
  EXPECT_EQ(scroll->GetVelocity().y, 0);
  const float rest = Y();
  player.Tick(2, kFrame);
  EXPECT_EQ(Y(), rest);
  // Position reported: (rest / 800) of the way down from the top.
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back().y, 1 - rest / 800, 1e-5);
  EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1 - rest / 800, 1e-5);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndClampedStops) {
  player.Tick(1, kFrame);
  // Pulled 50 below the top edge: the spring brings it back with smoothing time 0.1.
  content->SetAnchoredPosition({0, -50});
  player.Tick(1, kFrame);
  // omega dt = 2.5: 1 / (1 + 2.5 + 0.48 * 2.5^2 + 0.235 * 2.5^3) = 1 / 10.171875; (-50 - 125) of it.
  EXPECT_NEAR(Y(), -175 / 10.171875, 1e-3);
  player.Tick(12, kFrame);
  EXPECT_NEAR(Y(), 0, 0.01);
  EXPECT_EQ(scroll->GetVelocity().y, 0);

  // A drag past the edge follows less than the pointer (elastic), not at all (clamped).
  EventSystem::DragAt({640, 360}, {640, 160}, 4);
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -150);
  player.Tick(20, kFrame);
  EXPECT_NEAR(Y(), 0, 0.01);
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  EventSystem::DragAt({640, 360}, {640, 160}, 4);
  EXPECT_FLOAT_EQ(Y(), 0);
  EventSystem::DragAt({640, 270}, {640, 1270}, 10);  // far past the bottom
  EXPECT_FLOAT_EQ(Y(), 800);

  // Unrestricted: the content goes where it is dragged, and stays.
  scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
  scroll->SetInertia(false);
  EventSystem::DragAt({640, 300}, {640, 450}, 3);
  player.Tick(3, kFrame);
  EXPECT_GT(Y(), 800);
}

TEST_F(ScrollRectTest, NormalisedPositionAndScrollbarsFollowTheContent) {
  auto* bar = ui_test::MakeUi<Scrollbar>("Vertical", scroll->GetGameObject(), {0, 0, 20, 200});
  auto* handle = ui_test::MakeUi<RectTransform>("Handle", bar->GetGameObject(), {0, 0, 0, 0});
  bar->SetHandleRect(handle);
  bar->SetDirection(Scrollbar::Direction::BottomToTop);
  scroll->SetVerticalScrollbar(bar);
  scroll->SetVerticalScrollbarVisibility(ScrollRect::ScrollbarVisibility::AutoHide);
  player.Tick(1, kFrame);
  EXPECT_FLOAT_EQ(bar->GetSize(), 0.2f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 1);
  EXPECT_TRUE(bar->GetGameObject()->ActiveSelf());

  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Y(), 600);
  EXPECT_EQ(scroll->GetVelocity().y, 0);
  heard.clear();
  player.Tick(1, kFrame);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FLOAT_EQ(heard[0].y, 0.25f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
  player.Tick(1, kFrame);
  EXPECT_EQ(heard.size(), 1u);  // nothing moved: no notice

  // Moving the bar moves the content.
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(Y(), 400);

  // Content no taller than the view: nothing to scroll, the auto-hiding bar goes.
  content->SetSizeDelta({200, 150});
  content->SetAnchoredPosition({0, 0});
  player.Tick(1, kFrame);
  EXPECT_FALSE(bar->GetGameObject()->ActiveSelf());
  scroll->StopMovement();
  EXPECT_EQ(scroll->GetVelocity(), (Vector2{0, 0}));
}

TEST_F(ScrollRectTest, WheelScrollsAlongTheAllowedAxis) {
  player.Tick(1, kFrame);
  scroll->SetScrollSensitivity(10);
  EventSystem::ScrollAt({640, 360}, {0, -3});  // wheel down: content up
  EXPECT_FLOAT_EQ(Y(), 30);
  scroll->SetVertical(false);
  EventSystem::ScrollAt({640, 360}, {0, -3});
  EXPECT_FLOAT_EQ(Y(), 30);
}
