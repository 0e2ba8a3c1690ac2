// Canvas placement, scaling, rect layout inside canvases and screen/local conversions.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using namespace engine;
using namespace engine::UI;

namespace {

// The tolerance absorbs the rounding that comes from dividing screen sizes by scale factors such
// as 1.6.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST(CanvasLayout, RootCanvasCoversTheScreenAtItsScale) {
  Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  RectTransform* rect = canvas->GetRectTransform();
  ASSERT_NE(rect, nullptr);
  // The rect is in local units around a centred pivot, so it starts at minus half the size, while
  // the position is the screen centre in pixels.
  ExpectRect(rect->GetRect(), {-640, -360, 1280, 720});
  EXPECT_EQ(rect->GetPosition(), Vector3(640, 360, 0));

  // Reference 800 x 600 matched by width: 1280 / 800 = 1.6, so the canvas is 800 x 450 units.
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetUIScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  // The new scaler takes effect in the layout pass that runs within a tick, not when the mode is
  // set.
  player.Tick();
  EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 1.6f);
  ExpectRect(rect->GetRect(), {-400, -225, 800, 450});
  EXPECT_NEAR(rect->GetLocalScale().x, 1.6f, 1e-6f);

  // Matched by height: 720 / 600 = 1.2; half way: sqrt(1.6 * 1.2).
  struct Case {
    float match;
    float factor;
  };
  // The blend between the width and height ratios is done on logarithms, so half way gives the
  // geometric mean: sqrt(1.6 * 1.2) is about 1.386, not the arithmetic 1.4.
  for (Case c : {Case{1, 1.2f}, Case{0.5f, std::sqrt(1.6f * 1.2f)}}) {
    scaler->SetMatchWidthOrHeight(c.match);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->GetScaleFactor(), c.factor, 1e-5f) << c.match;
  }
  // The scaler still has the match value 0.5 from the last loop case. Against 800 x 600 the ratios
  // are 2 and 1, so the result is sqrt(2).
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(1600, 600, 0), std::exp2(std::log2(2.0f) * 0.5f));

  // A new screen size applies in the next layout pass.
  Screen::SetResolution(640, 360);
  // Back to matching by width alone: 640 / 800 = 0.8. The canvas stays 800 x 450 units because the
  // screen shape is unchanged.
  scaler->SetMatchWidthOrHeight(0);
  player.Tick();
  EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 0.8f);
  ExpectRect(rect->GetRect(), {-400, -225, 800, 450});
}

TEST(CanvasLayout, ChildRectsAgainstHandComputedValues) {
  Player player;
  Canvas* canvas = ui_test::MakeCanvas();  // 1280 x 720 around (640, 360)
  GameObject* root = canvas->GetGameObject();

  // Stretched with 10/20 insets: lower-left (-630, -340) to upper-right (620, 350) in canvas space.
  auto* panel = GameObject::Create("Panel", root)->AddComponent<RectTransform>();
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetOffsetMin({10, 20});
  panel->SetOffsetMax({-20, -10});
  // The size is 1280 - 30 by 720 - 30. The rect is relative to the panel's own centred pivot, so
  // it starts at -625 and -345 whatever the uneven insets are.
  ExpectRect(panel->GetRect(), {-625, -345, 1250, 690});
  // The uneven insets show up here instead: the middle of -630 and 620 is -5, and the middle of
  // -340 and 350 is 5.
  EXPECT_EQ(panel->GetLocalPosition(), Vector3(-5, 5, 0));

  // Top-right corner anchor, pivot (1, 1), 100 x 40 at (-8, -8): world corners in screen pixels.
  auto* badge = GameObject::Create("Badge", panel->GetGameObject())->AddComponent<RectTransform>();
  // Both anchors sit on one point, so the size delta is the full size and the anchored position is
  // the distance from that corner to the pivot.
  badge->SetAnchorMin({1, 1});
  badge->SetAnchorMax({1, 1});
  badge->SetPivot({1, 1});
  badge->SetSizeDelta({100, 40});
  badge->SetAnchoredPosition({-8, -8});
  // Corner 0 is the lower left and corner 2 the upper right. The pivot lies at (1260 - 8, 710 - 8)
  // = (1252, 702), and the lower left is 100 x 40 away from it.
  const auto corners = badge->GetWorldCorners();
  EXPECT_EQ(corners[0], Vector3(1152, 662, 0));  // the panel's top-right is (1260, 710)
  EXPECT_EQ(corners[2], Vector3(1252, 702, 0));

  Vector2 local;
  // Local points are measured from the pivot, here the top-right corner: 1202 - 1252 = -50 and 682
  // - 702 = -20. The null camera stands for an overlay canvas, where world units are screen
  // pixels.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*badge, {1202, 682}, nullptr, local));
  EXPECT_NEAR(local.x, -50, 1e-3f);
  EXPECT_NEAR(local.y, -20, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*badge, {1202, 682}, nullptr));
  // One pixel beyond the right edge at 1252.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*badge, {1253, 682}, nullptr));
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]), Vector2(1252, 702));
}

TEST(CanvasLayout, CameraCanvasConvertsThroughTheCamera) {
  Player player;
  GameObject* cameraObject = GameObject::Create("Camera");
  // An off-centre camera makes the test fail if a conversion forgets to take the camera's position
  // into account.
  cameraObject->GetTransform()->SetPosition({5, 5, -10});
  auto* camera = cameraObject->AddComponent<ui_test::OrthoCamera>();
  Canvas* canvas = ui_test::MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(50);
  // The mode, camera and plane distance are applied by the layout pass, so the placement is read
  // only after it. The plane ends up at z = -10 + 50 = 40.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(canvas->GetRenderCamera(), camera);
  RectTransform* rect = canvas->GetRectTransform();
  // In front of the camera, one canvas unit per pixel: 0.01 world units.
  EXPECT_NEAR(rect->GetPosition().z, 40, 1e-4f);
  EXPECT_NEAR(rect->GetLocalScale().x, 0.01f, 1e-6f);

  // The child's centre is 100 right of and 50 above the screen centre, at pixel (740, 410). The
  // point tested next, (750, 405), is therefore (10, -5) from it.
  auto* child = ui_test::MakeUi<RectTransform>("Child", canvas->GetGameObject(), {100, 50, 200, 100});
  Vector2 local;
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*child, {640 + 110, 360 + 45}, camera, local));
  EXPECT_NEAR(local.x, 10, 1e-2f);
  EXPECT_NEAR(local.y, -5, 1e-2f);
  const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, child->GetPosition());
  EXPECT_NEAR(screen.x, 740, 1e-2f);
  EXPECT_NEAR(screen.y, 410, 1e-2f);

  // Without its camera the canvas draws (and converts) like an overlay.
  canvas->SetWorldCamera(nullptr);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(rect->GetPosition(), Vector3(640, 360, 0));
}

TEST(CanvasLayout, NestedCanvasIsNotLaidOutAndSharesTheRootScale) {
  Player player;
  Canvas* root = ui_test::MakeCanvas();
  // At scale 2 the 1280 x 720 screen is 640 x 360 root units.
  root->SetScaleFactor(2);
  Canvas::ForceUpdateCanvases();
  auto* nestedRect = ui_test::MakeUi<RectTransform>("Nested", root->GetGameObject(), {10, 20, 30, 40});
  auto* nested = nestedRect->GetGameObject()->AddComponent<Canvas>();
  player.Tick();
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(nested->GetRootCanvas(), root);
  EXPECT_FLOAT_EQ(nested->GetScaleFactor(), 2);
  // The nested canvas keeps the 30 x 40 it was given. If it were laid out like a root, it would be
  // stretched over the whole screen.
  ExpectRect(nestedRect->GetRect(), {-15, -20, 30, 40});
  ExpectRect(root->GetRectTransform()->GetRect(), {-320, -180, 640, 360});
}

}  // namespace
