#pragma once

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Mask.h"


namespace club {

// Clips the particle effects below it like the UI around them: once, when it starts, it writes the
// world rectangle of the enclosing mask (the one set, else the nearest active one upwards) into the
// shared materials of the active particle systems on its object and below as "_MinX", "_MinY",
// "_MaxX" and "_MaxY".
class ParticleMaskClip : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::UI::Mask> mask;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { mask = map.Remap(mask); }

 protected:
  void Start() override;
};

}  // namespace club
