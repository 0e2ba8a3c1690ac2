#pragma once

#include <vector>

#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/layout/LayoutElement.h"

namespace club {

// Shows a symmetric picture from half (or a quarter) of it on an image: the image's mesh is pressed
// into the left or upper half (or upper-left quarter) and mirrored copies fill the rest; a tiled
// image flips every second tile instead. Offers the layout twice the image's size along the
// mirrored axes.
class OrvaneImgMirrorScript : public engine::UI::BaseMeshEffect, public engine::UI::ILayoutElement {
 public:
  enum class MirrorModeType : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Quarter = 2,
    HorizontalInverse = 3,
    VerticalInverse = 4
  };

  MirrorModeType mirrorMode = MirrorModeType::Horizontal;

  MirrorModeType GetMirrorMode() const { return mirrorMode; }
  void SetMirrorMode(MirrorModeType mode);

  void ModifyMesh(engine::UI::VertexHelper& helper) override;
  // Rewrites the image's triangle stream in place; false when the image's type or the mode has no
  // mirror (the mesh then stays as the image made it).
  bool ApplyMirror(std::vector<engine::UI::UIVertex>& list) const;

  float GetMinWidth() const override { return 0; }
  float GetPreferredWidth() const override;
  float GetFlexibleWidth() const override { return -1; }
  float GetMinHeight() const override { return 0; }
  float GetPreferredHeight() const override;
  float GetFlexibleHeight() const override { return -1; }
  int GetLayoutPriority() const override { return 0; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnEnable() override;
};

}  // namespace club
