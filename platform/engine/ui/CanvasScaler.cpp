/*
 * Works out a scale factor from the screen's size or dpi and pushes it, with the reference pixels
 * per unit, into the canvas on the same object. Apply does this for root canvases only, and
 * disabling the scaler puts fixed values back.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine::UI {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight, float screenDpi) const {
  float factor = 1;
  const float width = static_cast<float>(screenWidth);
  const float height = static_cast<float>(screenHeight);
  switch (scaleMode_) {
    case ScaleMode::ConstantPixelSize:
      factor = scaleFactor_;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      const Vector2 ref = referenceResolution_;
      // An unusable reference resolution, NaN included, leaves the factor at 1 and avoids dividing
      // by zero.
      if (!(ref.x > 0) || !(ref.y > 0)) break;
      switch (matchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blend in log space so that halving one side and doubling the other cancel out.
          const float logWidth = std::log2(width / ref.x);
          const float logHeight = std::log2(height / ref.y);
          // For an 800x600 reference, a 1600x600 screen has logs 1 and 0; a match of 0.5 gives
          // 2^0.5, about 1.41. A 400x1200 screen has logs -1 and 1, which blend to 0 and a factor
          // of 1.
          factor = std::exp2(logWidth + (logHeight - logWidth) * match_);
          break;
        }
        case ScreenMatchMode::Expand:
          // On that 1600x600 screen Expand takes 1, so the canvas is 1600x600 units and never
          // smaller than the reference; Shrink takes 2, giving 800x300, never larger.
          factor = std::min(width / ref.x, height / ref.y);
          break;
        case ScreenMatchMode::Shrink:
          factor = std::max(width / ref.x, height / ref.y);
          break;
      }
      break;
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float dpi = screenDpi > 0 ? screenDpi : fallbackDpi_;
      if (spriteDpi_ > 0) factor = dpi / spriteDpi_;
      break;
    }
  }
  // Catches what the modes let through, such as a zero-sized screen or a negative constant factor.
  return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

void CanvasScaler::Apply(int screenWidth, int screenHeight, float screenDpi) {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->IsRootCanvas()) return;
  canvas->SetScaleFactor(ComputeScaleFactor(screenWidth, screenHeight, screenDpi));
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = GetComponent<Canvas>()) {
    // These match the starting values in Canvas; whatever was set on the canvas before the scaler
    // ran is not restored.
    canvas->SetScaleFactor(1);
    canvas->SetReferencePixelsPerUnit(100);
  }
}

void CanvasScaler::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["uiScaleMode"] = static_cast<int>(scaleMode_);
  fields["referenceResolution"] = {referenceResolution_.x, referenceResolution_.y};
  fields["screenMatchMode"] = static_cast<int>(matchMode_);
  fields["matchWidthOrHeight"] = match_;
  fields["scaleFactor"] = scaleFactor_;
}

}  // namespace engine::UI
