/*
 * Passes the mask's world rectangle to the particle materials once, in Start, so a mask that moves
 * afterwards leaves the earlier values in place.
 */
#include "ui/widgets/ParticleMaskClip.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/ui/Mask.h"

namespace club {

void ParticleMaskClip::Start() {
  if (!mask) mask = GetComponentInParent<engine::UI::Mask>();
  engine::UI::Mask* found = mask.Get();
  if (found == nullptr) return;
  auto* rect = found->GetGameObject()->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  const auto corners = rect->GetWorldCorners();
  for (engine::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    auto* renderer = system->GetGameObject()->GetComponent<engine::ParticleSystemRenderer>();
    // Systems that share a material share these values; where ParticleMaterialInstance has put a
    // copy in the slot, that copy receives them.
    engine::Material* material = renderer != nullptr ? renderer->GetSharedMaterial() : nullptr;
    if (material == nullptr) continue;
    // Corner 0 gives the minimum and corner 2, diagonally opposite, the maximum.
    material->SetFloat("_MinX", corners[0].x);
    material->SetFloat("_MinY", corners[0].y);
    material->SetFloat("_MaxX", corners[2].x);
    material->SetFloat("_MaxY", corners[2].y);
  }
}

}  // namespace club
