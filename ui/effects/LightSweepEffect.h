#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"

namespace engine {
class Transform;
}  // namespace engine

namespace club {

// A band of light that runs across a picture again and again: the material's "_LightTex" is
// scrolled horizontally through one sweep of `DurationTime` seconds, then the light waits
// `IntervalTime` seconds, after a first wait of `DelayTime`. Decoration objects can be shown
// `ShowObjDelayTime` seconds into each sweep for `HideObjTime` seconds. The members differ only in
// where the light starts (StartOffset).
class LightSweepEffect : public engine::MonoBehaviour {
 public:
  float LightWidth = 1;
  float LightAngle = 0;
  float DelayTime = 0;
  float DurationTime = 1;
  float IntervalTime = 2;
  // 1 moves the light downwards, 2 upwards; anything else holds it at its start.
  int Direction = 1;
  std::vector<engine::Ref<engine::Transform>> ShowObjArray;
  float ShowObjDelayTime = 0;
  float HideObjTime = 0;

  engine::Material* GetMaterial() const { return material_.Get(); }
  bool IsSweeping() const noexcept { return sweeping_; }
  float GetCurrentOffset() const noexcept { return offset_; }
  float GetStartOffset() const noexcept { return startOffset_; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  // The start offset's size for a sweep (its sign comes from Direction).
  virtual float StartOffset() const = 0;
  // 1 / LightWidth; a width of 0 scales nothing.
  float InverseWidth() const noexcept { return LightWidth != 0 ? 1 / LightWidth : 1.0f; }
  // One band width off the picture.
  float FlashStart() const noexcept { return LightWidth; }
  // Where the band, slanted by LightAngle, has just left the picture.
  float AngledStart() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowDecorations(bool shown);
  void ApplyOffset();

  engine::Ref<engine::Material> material_;
  float startOffset_ = 0;
  bool sweeping_ = false;
  float offset_ = 0;
  float sweepSeconds_ = 0;
  float shownSeconds_ = 0;
  float waitLeft_ = 0;
  float speed_ = 0;
  int decorationState_ = 0;  // 0 hidden and due, 1 shown, 2 done for this sweep
};

class FlashLightSweep : public LightSweepEffect {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  float StartOffset() const override { return FlashStart(); }
};

class OrvaneFlashLogoEffectScript : public LightSweepEffect {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  float StartOffset() const override { return FlashStart(); }
};

class LogoLightSweep : public LightSweepEffect {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  float StartOffset() const override { return AngledStart(); }
};

class OrvaneLogoEffectMonoBehaviour : public LightSweepEffect {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  float StartOffset() const override { return AngledStart(); }
};

}  // namespace club
