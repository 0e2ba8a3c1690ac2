#include "ui/widgets/ParticleMaterialInstance.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/media/ParticleSystem.h"

namespace club {

void ParticleMaterialInstance::Awake() {
  auto* renderer = GetComponent<engine::ParticleSystemRenderer>();
  if (renderer == nullptr || renderer->GetSharedMaterial() == nullptr) return;
  // The renderer's own copy takes the slot in place of the shared material.
  renderer->GetMaterial();
}

}  // namespace club
