#pragma once

#include <memory>

#include "platform/engine/ui/Graphic.h"

namespace engine {
class Sprite;
}

namespace engine::UI {

// A graphic that shows a sprite: whole (simple, optionally keeping the sprite's aspect), as nine
// slices from the sprite's border, tiled, or filled part-way (horizontal, vertical, radial).
// Without a sprite it draws a plain rectangle in its colour.
class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Image() = default;
  Image(const Image& other);

  Sprite* GetSprite() const;
  void SetSprite(Sprite* sprite);
  // Shown instead of the sprite while set.
  Sprite* GetOverrideSprite() const;
  void SetOverrideSprite(Sprite* sprite);
  // The sprite drawn: the override, else the sprite.
  Sprite* GetActiveSprite() const;
  Type GetType() const { return type_; }
  void SetType(Type type);
  bool GetPreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);
  bool GetFillCenter() const { return fillCenter_; }
  void SetFillCenter(bool value);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  // 0..1 (clamped).
  float GetFillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool GetFillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value);
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial 90: the corner 0..3 from the
  // bottom left clockwise; radial 180 / 360: the edge 0..3 from the bottom.
  int GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  // Touches on texels with an alpha below it pass through (0: the whole rectangle takes them).
  float GetAlphaHitTestMinimumThreshold() const { return alphaHitThreshold_; }
  void SetAlphaHitTestMinimumThreshold(float threshold) { alphaHitThreshold_ = threshold; }
  float GetPixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float value);

  bool HasBorder() const;
  // Sprite pixels per canvas unit (the sprite's over the canvas's reference).
  float GetPixelsPerUnit() const;
  // The rectangle takes the sprite's size in canvas units (anchors joined at their minimum).
  void SetNativeSize();
  float GetPreferredWidth() const;
  float GetPreferredHeight() const;

  Texture* GetMainTexture() const override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const ScreenCamera* camera) const override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnPopulateMesh(VertexHelper& helper) override;

 private:
  // The drawn rectangle (the sprite's aspect kept when asked) in local space.
  Rect DrawingRect() const;
  void GenerateSimple(VertexHelper& helper) const;
  void GenerateSliced(VertexHelper& helper) const;
  void GenerateTiled(VertexHelper& helper) const;
  void GenerateFilled(VertexHelper& helper) const;

  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> overrideSprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  int fillOrigin_ = 0;
  float alphaHitThreshold_ = 0;
  float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace engine::UI
