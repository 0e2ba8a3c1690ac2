#pragma once

#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "ui/text/SpriteAsset.h"

namespace club {

// Draws the pictures of inline-picture texts with its atlas's texture. It never builds a mesh of
// its own (enabling and resizing change nothing): the mesh is always handed in from outside.
class SpriteGraphic : public engine::UI::Graphic {
 public:
  SpriteGraphic() = default;

  std::shared_ptr<SpriteAsset> m_spriteAsset;

  // The atlas texture; the white texture without an atlas or texture.
  engine::Texture* GetMainTexture() const override;
  // After a new mesh was handed in.
  void UpdateMaterial() { SetMaterialDirty(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override { helper.Clear(); }
  bool NeedsRebuild() const override { return false; }
};

}  // namespace club
