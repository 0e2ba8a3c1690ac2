#pragma once

#include "platform/engine/ui/Graphic.h"

namespace engine::UI {

// A graphic that masks may clip, with the switch that takes it out of their clipping. A plain
// graphic is always clipped.
class MaskableGraphic : public Graphic {
 public:
  MaskableGraphic() = default;
  MaskableGraphic(const MaskableGraphic& other) = default;

  bool GetMaskable() const { return maskable_; }
  // Redraws when the switch changes.
  void SetMaskable(bool value);

 private:
  bool maskable_ = true;
};

}  // namespace engine::UI
