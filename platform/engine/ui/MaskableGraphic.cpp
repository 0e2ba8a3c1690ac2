/*
 * Dirties the vertices only when the maskable switch really changes.
 */
#include "platform/engine/ui/MaskableGraphic.h"

namespace engine::UI {

void MaskableGraphic::SetMaskable(bool value) {
  if (maskable_ == value) return;
  maskable_ = value;
  SetVerticesDirty();
}

}  // namespace engine::UI
