#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Vector.h"

namespace engine::UI {

// Sets the scale factor of the root canvas on the same object in every UI layout pass.
class CanvasScaler : public MonoBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode GetUIScaleMode() const { return scaleMode_; }
  void SetUIScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  float GetScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }
  Vector2 GetReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
  // 0 matches the width, 1 the height (clamped to 0..1).
  float GetMatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  float GetReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }
  // Physical mode: the dpi assumed when the screen reports none, and the sprites' design dpi.
  float GetFallbackScreenDPI() const { return fallbackDpi_; }
  void SetFallbackScreenDPI(float dpi) { fallbackDpi_ = dpi; }
  float GetDefaultSpriteDPI() const { return spriteDpi_; }
  void SetDefaultSpriteDPI(float dpi) { spriteDpi_ = dpi; }

  // The factor for a screen of this size.
  float ComputeScaleFactor(int screenWidth, int screenHeight, float screenDpi) const;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnDisable() override;

 private:
  friend class UISystem;
  void Apply(int screenWidth, int screenHeight, float screenDpi);

  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0;
  float referencePixelsPerUnit_ = 100;
  float fallbackDpi_ = 96;
  float spriteDpi_ = 96;
};

}  // namespace engine::UI
