#pragma once

#include "platform/engine/math/Rect.h"

namespace engine {

// The screen of the current player, in pixels. Never zero wide or high; 1280 x 720 unless set.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int GetWidth();
  static int GetHeight();
  // Sizes below 1 count as 1.
  static void SetResolution(int width, int height);
  // The part not covered by cut-outs or system bars; the whole screen unless set.
  static Rect GetSafeArea();
  static void SetSafeArea(const Rect& area);
  // Seconds of inactivity before the screen dims, or kNeverSleep / kSystemSetting.
  static int GetSleepTimeout();
  static void SetSleepTimeout(int timeout);
  static float GetDpi();
  static void SetDpi(float dpi);
};

}  // namespace engine
