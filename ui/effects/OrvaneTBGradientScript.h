#pragma once

#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/ui/BaseMeshEffect.h"

namespace club {

// Replaces the vertex colours of its graphic with a plain ramp from bottomColor at the lowest
// vertex to topColor at the highest.
class OrvaneTBGradientScript : public engine::UI::BaseMeshEffect {
 public:
  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};

  void ModifyMesh(engine::UI::VertexHelper& helper) override;
  // Colours stream[start, end) by height; a range of no height takes bottomColor.
  static void ApplyRamp(std::vector<engine::UI::UIVertex>& stream, std::size_t start, std::size_t end,
                        engine::Color32 top, engine::Color32 bottom);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
