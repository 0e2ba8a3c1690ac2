#pragma once

#include <string>

#include "core/app/SingletonBase.h"

namespace club {

// The shared scale factor that compares the device's aspect ratio with the design resolution
// (1080 x 1920 portrait, 1920 x 1080 landscape): at least 1 on devices narrower than the design,
// exactly 1 on devices as wide or wider. Computed on first use and kept until SetScale(0). Main
// thread only.
class CameraAdjust : public SingletonBase<CameraAdjust> {
 public:
  CameraAdjust() = default;

  static float GetScale();
  static void ComputeScale();
  static void SetScale(float scale) { scale_ = scale; }
  static void SetPortrait(bool portrait) { isPortrait_ = portrait; }
  static bool IsPortrait() { return isPortrait_; }

  static float DesignWidth() { return isPortrait_ ? kPortraitWidth : kLandscapeWidth; }
  static float DesignHeight() { return isPortrait_ ? kPortraitHeight : kLandscapeHeight; }
  // The name of the game scene of the current orientation.
  static std::string OrientationName() { return isPortrait_ ? "Portrait_Game" : "Landscape_Game"; }
  static int OrientationNumber() { return isPortrait_ ? 12 : 9; }
  static float NotchAspect() { return 1125.0f / 2436.0f; }

  // Tests: portrait, scale not computed.
  static void ResetForTests() {
    isPortrait_ = true;
    scale_ = 0;
  }

 private:
  static constexpr float kLandscapeWidth = 1920;
  static constexpr float kLandscapeHeight = 1080;
  static constexpr float kPortraitWidth = 1080;
  static constexpr float kPortraitHeight = 1920;

  static inline bool isPortrait_ = true;
  static inline float scale_ = 0;
};

}  // namespace club
