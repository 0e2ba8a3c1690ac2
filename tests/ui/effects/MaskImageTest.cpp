// The guide mask over deterministic frames: the hole shrinking onto its target and following it,
// the pointer loop, the click relay and the hit test.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "tests/ui/effects/MaskImageFixture.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/effects/GuideMaskShade.h"
#include "ui/effects/MaskImage.h"

namespace {

using club::MaskImage;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

using ui_components_test::MaskImageTest;
using ui_components_test::kFrame;

TEST_F(MaskImageTest, TheHoleShrinksFromTheFarthestCornerOntoTheTargetAndFollowsIt) {
  ASSERT_TRUE(mask->ShowOnTarget(target, 1.5f));
  EXPECT_TRUE(mask->IsShown());
  const float goal = 1.5f * std::hypot(100.0f, 50.0f) / 2;
  EXPECT_FLOAT_EQ(mask->GetTargetRadius(), goal);
  EXPECT_FLOAT_EQ(material->GetFloat("_Ratio"), 2);
  EXPECT_EQ(material->GetVector("_Center"), (engine::Vector4{100, 50, 0, 0}));
  const float start = std::hypot(640.0f + 100, 360.0f + 50);  // the bottom-left canvas corner
  EXPECT_NEAR(Radius(), start, 1e-2);
  EXPECT_FALSE(mask->IsPointerStarted());

  player.Tick(1, kFrame);
  float velocity = 0;
  const float first = engine::Mathf::SmoothDamp(start, goal, velocity, 0.3f, static_cast<float>(kFrame));
  EXPECT_NEAR(Radius(), first, 1e-2);
  EXPECT_TRUE(mask->IsPointerStarted());  // launched on the first frame of the shrink
  EXPECT_TRUE(mask->fingerImage->GetGameObject()->ActiveSelf());
  ASSERT_LT(Settle(), 600);
  EXPECT_NEAR(Radius(), goal, 1e-2);

  // A moved target: the centre and the "center" child follow at the next frame; a resized one
  // rewrites the radius at once.
  target->SetAnchoredPosition({-200, 0});
  player.Tick(1, kFrame);
  EXPECT_EQ(material->GetVector("_Center"), (engine::Vector4{-200, 0, 0, 0}));
  EXPECT_EQ(mask->centerRect->GetAnchoredPosition(), (Vector2{-200, 0}));
  target->SetSizeDelta({200, 100});
  player.Tick(1, kFrame);
  EXPECT_FLOAT_EQ(Radius(), 1.5f * std::hypot(200.0f, 100.0f) / 2);

  // A flat target: a round hole instead of a division by zero.
  target->SetSizeDelta({200, 0});
  player.Tick(1, kFrame);
  EXPECT_FLOAT_EQ(material->GetFloat("_Ratio"), 1);
  EXPECT_FALSE(std::isnan(Radius()));

  // Disabling hides everything.
  mask->GetGameObject()->SetActive(false);
  EXPECT_FALSE(mask->IsShown());
  EXPECT_FALSE(mask->IsPointerStarted());
  EXPECT_FALSE(mask->ShowOnTarget(nullptr, 1));
  EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
}

TEST_F(MaskImageTest, ThePointerLoopsAndASecondSetPointerOfTheSameModeOnlyPlacesIt) {
  ASSERT_TRUE(mask->ShowOnTarget(target, 1));
  player.Tick(1, kFrame);
  const auto tween = mask->GetPointerTween();
  ASSERT_NE(tween, nullptr);
  mask->SetPointer(1, {30, 40}, 0, 2);
  EXPECT_EQ(mask->GetPointerTween(), tween);
  EXPECT_EQ(mask->pointerRect->GetAnchoredPosition(), (Vector2{30, 40}));
  EXPECT_EQ(mask->pointerRect->GetLocalScale(), (engine::Vector3{2, 2, 2}));
  player.Tick(6, kFrame);  // 0.1 s of the 0.2 s tap from 35 towards 60 degrees
  const float z = mask->fingerImage->GetTransform()->GetLocalEulerAngles().z;
  EXPECT_GT(z, 40);
  EXPECT_LT(z, 55);

  // The arrows: each starts at its offset and bounces into place; arrow 4 like arrow 1.
  struct Case {
    int mode;
    Vector2 offset;
  };
  for (const Case& c : {Case{2, {0, 50}}, Case{3, {0, -50}}, Case{4, {-50, 0}}, Case{5, {0, 50}}}) {
    mask->SetPointer(c.mode, {0, 0}, 0, 1);
    auto* arrow = dynamic_cast<RectTransform*>(mask->arrowImages[c.mode - 2]->GetTransform());
    EXPECT_EQ(arrow->GetAnchoredPosition(), c.offset) << c.mode;
    EXPECT_FALSE(mask->fingerImage->GetGameObject()->ActiveSelf());
    player.Tick(19, kFrame);  // past the 0.3 s move in
    EXPECT_LT(std::abs(arrow->GetAnchoredPosition().x) + std::abs(arrow->GetAnchoredPosition().y), 5) << c.mode;
  }
  mask->SetPointer(0, {0, 0}, 0, 1);
  EXPECT_EQ(mask->GetPointerTween(), nullptr);
}

TEST_F(MaskImageTest, AShrinkDoneAtTheFirstFrameLaunchesNoPointerUntilTheModeChanges) {
  auto* whole = ui_test::MakeUi<RectTransform>("whole", canvas->GetGameObject(), {0, 0, 1280, 720});
  ASSERT_TRUE(mask->ShowOnTarget(whole, 1));
  player.Tick(1, kFrame);
  EXPECT_FALSE(mask->isUpdate);
  EXPECT_FALSE(mask->IsPointerStarted());
  player.Tick(5, kFrame);
  EXPECT_FALSE(mask->IsPointerStarted());
  mask->SetPointer(2, {0, 0}, 0, 1);
  EXPECT_TRUE(mask->IsPointerStarted());
  EXPECT_TRUE(mask->arrowImages[0]->GetGameObject()->ActiveSelf());
}

TEST_F(MaskImageTest, ClickTargetRunsEveryPressBeforeAnyRelease) {
  std::vector<std::string> calls;
  auto* button = ui_test::MakeUi<engine::UI::Button>("play", canvas->GetGameObject(), {0, 0, 50, 50});
  auto* hub = club::EventTriggerListener::Get(button->GetGameObject());
  using Handler = club::EventTriggerListener::ObjectEventHandler;
  hub->onDown.Add(Handler([&](GameObject*) { calls.push_back("down1"); }));
  hub->onUp.Add(Handler([&](GameObject*) { calls.push_back("up1"); }));
  hub->onDown.Add(Handler([&](GameObject*) { calls.push_back("down2"); }));
  hub->onUp.Add(Handler([&](GameObject*) { calls.push_back("up2"); }));
  hub->onClick.Add(Handler([&](GameObject*) { calls.push_back("click"); }));
  ASSERT_TRUE(mask->ShowOnButton("p_lobby", button, target, 1));
  EXPECT_TRUE(mask->guideButton->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(mask->ClickTarget("p_lobby", button));
  EXPECT_FALSE(mask->IsShown());
  EXPECT_FALSE(mask->guideButton->GetGameObject()->ActiveSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"down1", "down2", "up1", "up2"}));

  // Without both press and release handlers the click handlers run; without any, nothing.
  calls.clear();
  hub->onUp.Clear();
  EXPECT_TRUE(mask->ClickTarget("", button));
  EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
  hub->onClick.Clear();
  EXPECT_FALSE(mask->ClickTarget("", button));
  auto* plain = ui_test::MakeUi<engine::UI::Button>("plain", canvas->GetGameObject(), {0, 0, 50, 50});
  EXPECT_FALSE(mask->ClickTarget("", plain));
  EXPECT_FALSE(mask->ClickTarget("", nullptr));
  EXPECT_FALSE(mask->ShowOnButton("", nullptr, target, 1));

  for (auto [given, kept] : {std::pair{0.0f, 0.01f}, {50.0f, 10.0f}, {0.5f, 0.5f}}) {
    mask->SetShrinkTime(given);
    EXPECT_FLOAT_EQ(mask->GetShrinkTime(), kept);
  }
}

TEST_F(MaskImageTest, TheHitTestTakesTouchesWhileATargetIsSet) {
  const Vector2 inHole{640 + 100, 360 + 50};
  const Vector2 outside{100, 100};
  ASSERT_TRUE(mask->ShowOnTarget(target, 1));
  Settle();
  EXPECT_TRUE(mask->IsRaycastLocationValid(inHole, nullptr));
  EXPECT_TRUE(mask->IsRaycastLocationValid(outside, nullptr));
  engine::DestroyImmediate(target->GetGameObject());
  EXPECT_FALSE(mask->IsRaycastLocationValid(inHole, nullptr));  // through the hole
  EXPECT_TRUE(mask->IsRaycastLocationValid(outside, nullptr));

  auto* area = ui_test::MakeUi<RectTransform>("area", canvas->GetGameObject(), {0, 0, 100, 100});
  ASSERT_TRUE(mask->ShowOnArea(area, 300, 200, 10, 0));
  EXPECT_EQ(material->GetVector("_Center"), (engine::Vector4{10 + 150 - 50, 100 - 50, 0, 0}));
  EXPECT_TRUE(mask->IsRaycastLocationValid(outside, nullptr));  // still shrinking, a target set
  Settle();
  EXPECT_FALSE(mask->IsRaycastLocationValid(outside, nullptr));  // done: every touch passes
  EXPECT_FALSE(mask->IsRaycastLocationValid(inHole, nullptr));
  // The other kinds of target only hide.
  EXPECT_FALSE(mask->ShowOnNumber(3));
  EXPECT_TRUE(mask->ShowOnRect(1, 2, 3, 4));
  EXPECT_FALSE(mask->IsShown());
}

// Drawn by the screen capture with the guide's shader: the whole canvas clear while the hole
// starts, then dark everywhere but an ellipse just round the target.
TEST_F(MaskImageTest, TheScreenShowsTheHoleDarkOutsideAndClearInside) {
  club::GuideMaskShade::Install();
  auto* below = ui_test::MakeUi<engine::UI::Image>("below", canvas->GetGameObject(), {0, 0, 1280, 720});
  below->GetTransform()->SetAsFirstSibling();
  auto shader = std::make_shared<engine::Shader>(std::string(club::GuideMaskShade::kShaderName),
                                                 std::vector<engine::ShaderProperty>{});
  material->SetShader(shader.get());
  mask->SetColor({0, 0, 0, 0.5f});
  mask->SetPointer(0, {0, 0}, 0, 1);  // no finger over the hole
  ASSERT_TRUE(mask->ShowOnTarget(target, 1));
  int width = 0;
  int height = 0;
  // Screen points, rows from the bottom: the target's centre is at (740, 410).
  const auto red = [&](const std::vector<engine::Color32>& screen, int x, int y) {
    return static_cast<int>(screen[static_cast<std::size_t>(y * width + x)].r);
  };
  std::vector<engine::Color32> screen = engine::UI::ScreenCapture::Render(width, height);
  EXPECT_EQ(red(screen, 100, 100), 255);
  EXPECT_EQ(red(screen, 1270, 710), 255);
  Settle();
  screen = engine::UI::ScreenCapture::Render(width, height);
  struct Case {
    int x, y;
    bool clear;
  };
  const Case cases[] = {{740, 410, true},  {800, 410, true},  {785, 430, true},   // the target and round it
                        {740, 450, false}, {820, 410, false}, {100, 100, false}};  // beyond the ellipse
  for (const Case& c : cases) {
    const int value = red(screen, c.x, c.y);
    if (c.clear) {
      EXPECT_EQ(value, 255) << c.x << "," << c.y;
    } else {
      EXPECT_NEAR(value, 128, 2) << c.x << "," << c.y;
    }
  }
  engine::UI::ScreenCapture::SetPixelShader(std::string(club::GuideMaskShade::kShaderName), {});
}

}  // namespace
