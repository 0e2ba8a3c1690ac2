#pragma once

#include <memory>

#include "platform/engine/math/Gradient.h"
#include "platform/engine/ui/BaseMeshEffect.h"
#include "ui/effects/GradientList.h"

namespace club {

// Colours its graphic with a gradient across it (left to right, bottom to top, or from the middle
// outward), blended with the vertex colours. The gradient may be copied from a preset list.
class FontGradient : public engine::UI::BaseMeshEffect {
 public:
  enum class Type { Horizontal = 0, Vertical = 1, Middle = 2 };
  enum class Blend { Override = 0, Add = 1, Multiply = 2 };

  Type _gradientType = Type::Horizontal;
  Blend _blendMode = Blend::Multiply;
  float _offset = 0;
  std::shared_ptr<engine::Gradient> _effectGradient;
  std::shared_ptr<GradientList> gradientList;
  int gradientIndex = GradientList::IndexNone;

  Blend GetBlendMode() const { return _blendMode; }
  void SetBlendMode(Blend mode) { _blendMode = mode; }
  engine::Gradient* GetEffectGradient() const { return _effectGradient.get(); }
  void SetEffectGradient(std::shared_ptr<engine::Gradient> gradient) { _effectGradient = std::move(gradient); }
  Type GetGradientType() const { return _gradientType; }
  void SetGradientType(Type type) { _gradientType = type; }
  float GetOffset() const { return _offset; }
  void SetOffset(float offset) { _offset = offset; }

  // Stores the index and copies that preset's keys and mode into the effect's own gradient (made
  // when absent); an index with no preset leaves the gradient as it is.
  void SetGradientIndex(int index);

  void ModifyMesh(engine::UI::VertexHelper& helper) override;

  FontGradient() = default;
  // A copy draws with a gradient of its own.
  FontGradient(const FontGradient& other);
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
};

}  // namespace club
