#pragma once

#include "platform/engine/ui/BaseMeshEffect.h"

namespace club {

// Spreads the characters of each line of the text on its object apart by Spacing per character
// step, keeping the line's left edge, centre or right edge (by the text's alignment) in place. The
// text's mesh holds one quad per UTF-16 unit of its text, line feeds included.
class TextSpacing : public engine::UI::BaseMeshEffect {
 public:
  enum class HorizontalAligmentType { Left, Center, Right };

  float Spacing = 1;

  void ModifyMesh(engine::UI::VertexHelper& helper) override;
  // The step itself, for effects that share it ("Missing Text component" is logged with `owner`).
  static void Apply(engine::UI::BaseMeshEffect& owner, float spacing, engine::UI::VertexHelper& helper);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

// A second letter-spacing effect, working exactly as TextSpacing.
class WordSpace : public engine::UI::BaseMeshEffect {
 public:
  float Spacing = 1;

  void ModifyMesh(engine::UI::VertexHelper& helper) override { TextSpacing::Apply(*this, Spacing, helper); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
