#pragma once

#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/BaseMeshEffect.h"

namespace club {

// A drop shadow and a four-way outline in one pass: the graphic's triangles are drawn six times,
// the shadow first, then the outline at the four diagonals of its distance, the graphic on top.
class OrvaneOutlineShadowEffect : public engine::UI::BaseMeshEffect {
 public:
  static constexpr float kMaxDistance = 600;

  engine::Color m_OutlineEffectColor{0, 0, 0, 0.5f};
  engine::Vector2 m_OutlineEffectDistance{1, -1};
  bool m_OutlineUseGraphicAlpha = true;
  engine::Color m_ShadowEffectColor{0, 0, 0, 0.5f};
  engine::Vector2 m_ShadowEffectDistance{1, -1};
  bool m_ShadowUseGraphicAlpha = true;

  engine::Color GetOutlineEffectColor() const { return m_OutlineEffectColor; }
  // Marks the vertices dirty even for an equal colour.
  void SetOutlineEffectColor(const engine::Color& color);
  engine::Vector2 GetOutlineEffectDistance() const { return m_OutlineEffectDistance; }
  // Held within +-600; nothing for (nearly) the stored value.
  void SetOutlineEffectDistance(engine::Vector2 distance);
  bool GetOutlineUseGraphicAlpha() const { return m_OutlineUseGraphicAlpha; }
  void SetOutlineUseGraphicAlpha(bool value);
  engine::Color GetShadowEffectColor() const { return m_ShadowEffectColor; }
  void SetShadowEffectColor(const engine::Color& color);
  engine::Vector2 GetShadowEffectDistance() const { return m_ShadowEffectDistance; }
  void SetShadowEffectDistance(engine::Vector2 distance);
  bool GetShadowUseGraphicAlpha() const { return m_ShadowUseGraphicAlpha; }
  void SetShadowUseGraphicAlpha(bool value);

  void ModifyMesh(engine::UI::VertexHelper& helper) override;
  // The toolkit's shadow step: the range becomes the shifted, recoloured copy, an unchanged copy of
  // it goes to the end.
  static void ApplyShadow(std::vector<engine::UI::UIVertex>& list, engine::Color32 color, std::size_t start,
                          std::size_t end, float dx, float dy, bool useGraphicAlpha);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  void SetDistance(engine::Vector2& field, engine::Vector2 distance);
};

}  // namespace club
