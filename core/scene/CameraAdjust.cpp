/*
 * Turns the screen size and the design size into one cached scale. GetScale computes it on demand,
 * and ComputeScale always overwrites it. Changing the orientation does not touch the cached value,
 * so the new design size counts only after SetScale(0) or another ComputeScale.
 */
#include "core/scene/CameraAdjust.h"

#include <cmath>

#include <fmt/format.h>

#include "core/log/DebugLog.h"
#include "platform/engine/Screen.h"

namespace club {

namespace {
constexpr float kEpsilon = 0.0001f;

std::string Parts(float value, float deviceAspect, int width, int height, float designAspect) {
  return fmt::format("{},device_aspect:{}device_width:{}device_height:{},standard_aspect{}", value,
                     deviceAspect, width, height, designAspect);
}
}  // namespace

float CameraAdjust::GetScale() {
  // The negated test also recomputes for a NaN, which a plain "scale_ <= kEpsilon" would let
  // through.
  if (!(scale_ > kEpsilon)) ComputeScale();
  return scale_;
}

void CameraAdjust::ComputeScale() {
  // The screen is never zero wide or high.
  const int width = engine::Screen::GetWidth();
  const int height = engine::Screen::GetHeight();
  const float deviceAspect = static_cast<float>(width) / static_cast<float>(height);
  const float designAspect = DesignWidth() / DesignHeight();
  if (std::fabs(deviceAspect - designAspect) <= kEpsilon) {
    scale_ = 1;
    return;
  }
  bool narrower = false;
  if (deviceAspect < designAspect) {
    // In portrait the design aspect is 0.5625, so a 1080 x 2400 screen (0.45) gives 1.25.
    const float adjustor = designAspect / deviceAspect;
    DebugLog::Log("CameraAdjust:1adjustor:" + Parts(adjustor, deviceAspect, width, height, designAspect));
    if (adjustor > kEpsilon) {
      scale_ = adjustor;
      narrower = true;
    }
  }
  if (!narrower) {
    scale_ = deviceAspect / designAspect;
    DebugLog::Log("CameraAdjust:2m_scale:" + Parts(scale_, deviceAspect, width, height, designAspect));
    // A wider screen lands here: 1536 x 2048 is 0.75, and 0.75 / 0.5625 = 1.33 is cut to 1.
    if (scale_ > 1) {
      scale_ = 1;
      DebugLog::Log("CameraAdjust:3m_scale:" + Parts(scale_, deviceAspect, width, height, designAspect));
    }
  }
  DebugLog::Log(fmt::format("CameraAdjust:4m_scale:{}", scale_));
}

}  // namespace club
