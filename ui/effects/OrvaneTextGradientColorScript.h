#pragma once

#include "platform/engine/math/Gradient.h"
#include "platform/engine/ui/BaseMeshEffect.h"

namespace TessorLua::UI::Extension {

// Colours every character quad of a text with a multi-key gradient, top to bottom or left to
// right: each quad is cut into one band per pair of neighbouring keys, the cuts taking the
// gradient's colour there. The text's stream holds six vertices per quad: top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left.
class OrvaneTextGradientColorScript : public engine::UI::BaseMeshEffect {
 public:
  engine::Gradient gradientColor;
  bool isVertical = true;
  bool isMultiplyTextColor = false;

  void ModifyMesh(engine::UI::VertexHelper& helper) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace TessorLua::UI::Extension
