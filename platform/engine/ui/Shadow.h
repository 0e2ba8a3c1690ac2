#pragma once

#include <vector>

#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/Color.h"

namespace engine::UI {

// A shifted, recoloured copy of the graphic's triangles drawn behind it. Several shadows (and
// outlines) on one object apply in component order, each on the stream the previous one left.
class Shadow : public BaseMeshEffect {
 public:
  static constexpr float kMaxDistance = 600;

  Color GetEffectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color);
  Vector2 GetEffectDistance() const { return effectDistance_; }
  // Each component is held within +-600.
  void SetEffectDistance(Vector2 distance);
  bool GetUseGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool value);

  void ModifyMesh(VertexHelper& helper) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

  // Appends an unchanged copy of [start, end) to the stream and turns the range itself into the
  // shadow: shifted by (x, y), coloured, alpha scaled by the vertex's own when asked.
  static void ApplyShadow(std::vector<UIVertex>& stream, Color32 color, std::size_t start, std::size_t end,
                          float x, float y, bool useGraphicAlpha);

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

// Four shadows at the diagonals (+-x, +-y) of the effect distance.
class Outline : public Shadow {
 public:
  void ModifyMesh(VertexHelper& helper) override;
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine::UI
