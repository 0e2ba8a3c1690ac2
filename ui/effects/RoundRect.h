#pragma once

#include "platform/engine/ui/Image.h"

namespace club {

// A rectangle with rounded corners from a small bordered sprite: one corner of the sprite,
// mirrored into all four corners, with edge strips and the centre between them. Always of the
// sliced type.
class RoundRect : public engine::UI::Image {
 public:
  float m_Radius = 4;  // corner size before halving

  float GetRadius() const { return m_Radius; }
  void SetRadius(float radius);

  // Turns the image back to the sliced type first.
  void SetVerticesDirty() override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;
};

}  // namespace club
