#pragma once

#include <cstdint>

#include "platform/engine/ui/BaseMeshEffect.h"

namespace club {

// Shows a symmetric picture from half (or a quarter) of it on any graphic: the mesh is pressed into
// the left or lower half (or lower-left quarter) and mirrored copies fill the rest; a sliced image
// is folded at its border, a tiled image flips every second tile.
class OrvaneMirrorScript : public engine::UI::BaseMeshEffect {
 public:
  enum class MirrorType : std::int32_t { Horizontal = 0, Vertical = 1, Quarter = 2 };

  MirrorType m_MirrorType = MirrorType::Horizontal;

  MirrorType GetMirrorType() const { return m_MirrorType; }
  void SetMirrorType(MirrorType type);

  void ModifyMesh(engine::UI::VertexHelper& helper) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  void Simple(std::vector<engine::UI::UIVertex>& list, engine::Rect r) const;
  void Sliced(std::vector<engine::UI::UIVertex>& list, engine::Rect r) const;
  void Mirror(std::vector<engine::UI::UIVertex>& list, engine::Rect r) const;
};

}  // namespace club
