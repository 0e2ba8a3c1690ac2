#pragma once

#include "platform/engine/ui/Image.h"

namespace club {

// An image drawn as a disc, or a pie slice of it: a fan of wedges from the pivot whose texture
// coordinates map the sprite onto the disc (the pivot on the sprite's centre). The radius is the
// pivot's distance from the rectangle's left edge.
class CircleImage : public engine::UI::Image {
 public:
  int segmentCount = 36;
  int fillPercent = 100;  // share of the full turn

  int GetSegmentCount() const { return segmentCount; }
  void SetSegmentCount(int count);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;
};

}  // namespace club
