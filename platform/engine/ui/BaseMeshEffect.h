#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::UI {

class Graphic;

// A component that rewrites the mesh of the graphic on its object after the graphic filled it.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& helper) = 0;
  // A modifier on a disabled behaviour is skipped in the rebuild unless it answers true here (an
  // effect whose material stays on the graphic after disabling must keep the mesh that material reads).
  virtual bool ModifiesMeshWhileDisabled() const { return false; }
};

// Base of mesh effects: marks the graphic's vertices dirty when enabled, disabled or destroyed, and
// only while enabled takes part in the rebuild (unless ModifiesMeshWhileDisabled says otherwise).
class BaseMeshEffect : public MonoBehaviour, public IMeshModifier {
 public:
  Graphic* GetGraphic() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void MarkGraphicDirty() const;
};

}  // namespace engine::UI
