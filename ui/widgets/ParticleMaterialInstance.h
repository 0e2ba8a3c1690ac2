#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace club {

// Gives the particle renderer of its object a material of its own at creation, so that later
// changes to it touch this effect only. The copy is the renderer's and goes with it.
class ParticleMaterialInstance : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
};

}  // namespace club
