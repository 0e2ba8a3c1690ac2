/*
 * Turns each enable, disable and destroy of a mesh effect into a dirty mark on the graphic beside
 * it; without a graphic nothing happens.
 */
#include "platform/engine/ui/BaseMeshEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::UI {

Graphic* BaseMeshEffect::GetGraphic() const {
  return GetComponent<Graphic>();
}

void BaseMeshEffect::MarkGraphicDirty() const {
  if (Graphic* graphic = GetGraphic()) graphic->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() {
  MarkGraphicDirty();
}

void BaseMeshEffect::OnDisable() {
  MarkGraphicDirty();
}

void BaseMeshEffect::OnDestroy() {
  MarkGraphicDirty();
}

}  // namespace engine::UI
