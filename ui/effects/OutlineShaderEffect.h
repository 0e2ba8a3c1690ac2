#pragma once

#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/BaseMeshEffect.h"

namespace club {

// An outline drawn by the shader "Unlit/OutlineShader" instead of copies of the mesh: every
// triangle grows by the outline width with its texture coordinates widened to match, and carries
// its unexpanded texture rectangle in the second and third texture-coordinate sets for the shader.
class OutlineShaderEffect : public engine::UI::BaseMeshEffect {
 public:
  static constexpr const char* ShaderName = "Unlit/OutlineShader";

  engine::Color OutlineColor{1, 1, 1, 1};
  float OutlineWidth = 0;

  void ModifyMesh(engine::UI::VertexHelper& helper) override;
  // Disabling leaves the outline material on the graphic, so the mesh keeps the texture rectangles
  // that material samples.
  bool ModifiesMeshWhileDisabled() const override { return true; }
  // Grows each whole triangle of the list by `width`.
  static void ExpandTriangles(std::vector<engine::UI::UIVertex>& list, float width);

  // The material this component made at its last enabling (null before any).
  engine::Material* GetMadeMaterial() const { return material_.Get(); }

  OutlineShaderEffect() = default;
  // A copy makes its own material when enabled.
  OutlineShaderEffect(const OutlineShaderEffect& other)
      : engine::UI::BaseMeshEffect(other), OutlineColor(other.OutlineColor), OutlineWidth(other.OutlineWidth) {}
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnEnable() override;

 private:
  engine::Ref<engine::Material> material_;
};

}  // namespace club
