#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RawImage.h"

namespace club {

// Clips a raw image's own material to a rectangle: at each enabling its material gets the keyword
// "_NEEDCLIP" and, on the next frame, the rectangle's world area "_Area" (min x, min y, max x,
// max y), sized by the scale of the scene object "Canvas".
class RTMaterialClip : public engine::MonoBehaviour {
 public:
  static constexpr const char* ClipKeyword = "_NEEDCLIP";

  engine::Ref<engine::RectTransform> m_rectTrans;
  engine::Ref<engine::UI::RawImage> m_image;

  // The area of the last measured size centred on (x, y).
  engine::Vector4 GetArea(float x, float y) const {
    return {x - halfWidth_, y - halfHeight_, x + halfWidth_, y + halfHeight_};
  }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  // The image's own material; null when it draws with the shared default (never clipped here).
  engine::Material* ClippedMaterial() const;

  engine::Ref<engine::Transform> canvas_;
  float canvasScale_ = 1;
  float halfWidth_ = 0;
  float halfHeight_ = 0;
  bool update_ = false;
};

}  // namespace club
