/*
 * Checks the camera scale, which is the design aspect divided by the device aspect and not less
 * than 1, along with the names and sizes tied to the orientation. The scale is worked out on the
 * first read and then kept in static state, so a new screen size counts only after the scale is
 * set back to 0.
 */
#include <gtest/gtest.h>

#include "core/scene/CameraAdjust.h"
#include "platform/engine/Engine.h"

namespace club::test {
namespace {

class CameraAdjustTest : public ::testing::Test {
 protected:
  // The orientation and the kept scale outlive a test, so they are reset before and after each
  // one.
  CameraAdjustTest() { CameraAdjust::ResetForTests(); }
  ~CameraAdjustTest() override { CameraAdjust::ResetForTests(); }
  engine::Player player;
};

TEST_F(CameraAdjustTest, ScaleComparesTheDeviceWithTheDesignAspect) {
  // The portrait design is 1080 / 1920 = 0.5625 wide per unit of height. A 1080 x 2400 screen has
  // 0.45, and 0.5625 / 0.45 = 1.25. The tablet has 0.75, which would give 0.75 and is raised to 1.
  const struct {
    bool portrait;
    int width;
    int height;
    float scale;
  } cases[] = {
      {true, 1080, 1920, 1.0f},                                 // the design itself
      {true, 1080, 2400, 1.25f},                                // narrower: widened
      {true, 1536, 2048, 1.0f},                                 // a 3:4 tablet is wider: clamped to 1
      {false, 1920, 1080, 1.0f},    {false, 2400, 1080, 1.0f},  // wider than 16:9 landscape
      {false, 1440, 1080, 1.3333f},                             // 4:3 landscape is narrower
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CameraAdjust::SetPortrait(c.portrait);
    // 0 means "not worked out yet"; without it every row would read the scale of the first.
    CameraAdjust::SetScale(0);
    engine::Screen::SetResolution(c.width, c.height);
    EXPECT_NEAR(CameraAdjust::GetScale(), c.scale, 1e-3f);
  }
}

TEST_F(CameraAdjustTest, TheScaleIsKeptUntilResetAndTheOrientationGivesTheDesign) {
  engine::Screen::SetResolution(1080, 2400);
  EXPECT_NEAR(CameraAdjust::GetScale(), 1.25f, 1e-4f);
  engine::Screen::SetResolution(1080, 1920);
  EXPECT_NEAR(CameraAdjust::GetScale(), 1.25f, 1e-4f) << "kept after a resize";
  CameraAdjust::SetScale(0);
  EXPECT_FLOAT_EQ(CameraAdjust::GetScale(), 1.0f);

  // No orientation has been set in this test, so portrait is the state after a reset.
  EXPECT_EQ(CameraAdjust::OrientationName(), "Portrait_Game");
  EXPECT_EQ(CameraAdjust::OrientationNumber(), 12);
  EXPECT_FLOAT_EQ(CameraAdjust::DesignWidth(), 1080);
  CameraAdjust::SetPortrait(false);
  EXPECT_EQ(CameraAdjust::OrientationName(), "Landscape_Game");
  EXPECT_EQ(CameraAdjust::OrientationNumber(), 9);
  EXPECT_FLOAT_EQ(CameraAdjust::DesignHeight(), 1080);
}

}  // namespace
}  // namespace club::test
