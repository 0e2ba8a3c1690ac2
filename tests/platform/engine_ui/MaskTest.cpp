/*
 * Renders a small screen in software terms of single pixels to check how rect masks and graphic
 * masks clip drawing, and how rect masks clip pointer hits. The fixture puts a wide white bar
 * under a smaller clip area, and a test adds mask components to that area and then samples points
 * inside and outside it. A sample renders a fresh image, so changes to components need no explicit
 * layout call before the next check.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using namespace engine::UI;

namespace {

// A 100 x 100 clip area in the middle of a 320 x 180 screen (x 110..210, y 40..140) over a white
// bar of 300 x 50 across it.
class MaskTest : public ::testing::Test {
 protected:
  engine::Player player;
  // The comma expression only serves to run SetResolution between the construction of the player
  // and of the canvas. Its position among the members matters: the canvas must be created for the
  // small screen.
  bool small = (engine::Screen::SetResolution(320, 180), true);
  Canvas* canvas = ui_test::MakeCanvas();
  engine::GameObject* area =
      ui_test::MakeUi<engine::RectTransform>("Area", canvas->GetGameObject(), {0, 0, 100, 100})
          ->GetGameObject();
  Image* bar = nullptr;

  // The bar is a child of the area, so masks added to the area apply to it. It covers x 10..310
  // and y 65..115.
  void SetUp() override { bar = ui_test::MakeUi<Image>("Bar", area, {0, 0, 300, 50}); }

  static engine::Color32 PixelAt(int x, int y) {
    int width = 0;
    int height = 0;
    const std::vector<engine::Color32> pixels = ScreenCapture::Render(width, height);
    // Pixels are stored row by row, so (80, 90) on a 320-wide screen is index 90 * 320 + 80 =
    // 28880. Coordinates are not range-checked and must lie on the screen.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

const engine::Color32 kWhitePixel{255, 255, 255, 255};
const engine::Color32 kBlackPixel{0, 0, 0, 255};

}  // namespace

TEST_F(MaskTest, RectMaskClipsDrawingAndPointerHits) {
  EXPECT_EQ(PixelAt(80, 90), kWhitePixel);  // unmasked: the whole bar
  area->AddComponent<RectMask2D>();
  EXPECT_EQ(PixelAt(120, 90), kWhitePixel);
  // The clip range is half open: 110 is the first pixel drawn and 210 the first one cut off.
  EXPECT_EQ(PixelAt(109, 90), kBlackPixel);
  EXPECT_EQ(PixelAt(110, 90), kWhitePixel);
  EXPECT_EQ(PixelAt(210, 90), kBlackPixel);
  EXPECT_EQ(EventSystem::RaycastAll({120, 90}).size(), 1u);
  EXPECT_TRUE(EventSystem::RaycastAll({80, 90}).empty());

  // Nested clip areas intersect.
  auto* inner = ui_test::MakeUi<engine::RectTransform>("Inner", area, {-25, 0, 50, 100});
  // The inner area covers x 110..160 and the bar stays a descendant of the outer one, so both
  // masks apply. Pixel 165 is inside the outer area but outside the inner one.
  bar->GetTransform()->SetParent(inner->GetTransform(), true);
  inner->GetGameObject()->AddComponent<RectMask2D>();
  EXPECT_EQ(PixelAt(130, 90), kWhitePixel);
  EXPECT_EQ(PixelAt(165, 90), kBlackPixel);

  area->GetComponent<RectMask2D>()->SetEnabled(false);
  inner->GetGameObject()->GetComponent<RectMask2D>()->SetEnabled(false);
  EXPECT_EQ(PixelAt(80, 90), kWhitePixel);
}

TEST_F(MaskTest, GraphicMaskClipsChildrenAndMayHideItsOwnGraphic) {
  auto* shape = area->AddComponent<Image>();
  shape->SetColor({1, 0, 0, 1});
  auto* mask = area->AddComponent<Mask>();
  // The sample at y 130 is inside the area but off the bar, so only the mask's own graphic can
  // colour it.
  EXPECT_EQ(PixelAt(120, 130), (engine::Color32{255, 0, 0, 255}));  // the mask's own graphic shows
  EXPECT_EQ(PixelAt(120, 90), kWhitePixel);
  EXPECT_EQ(PixelAt(80, 90), kBlackPixel);
  mask->SetShowMaskGraphic(false);
  EXPECT_EQ(PixelAt(120, 130), kBlackPixel);
  // Hiding the graphic must not stop it from letting children through.
  EXPECT_EQ(PixelAt(120, 90), kWhitePixel);
  // Without an enabled graphic the mask does nothing.
  shape->SetEnabled(false);
  EXPECT_EQ(PixelAt(80, 90), kWhitePixel);
}
