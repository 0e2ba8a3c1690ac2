/*
 * Cycles through particle systems collected once in Awake, so children added later aren't played.
 * `next_` wraps at the end: three bursts play as 0, 1, 2, 0.
 */
#include "ui/motion/OrvaneUICoinPlayParticle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/ParticleSystem.h"

namespace club {

void OrvaneUICoinPlayParticle::Awake() {
  engine::Transform* folder = GetTransform()->Find(BurstFolder);
  if (folder == nullptr) return;
  for (std::size_t i = 0; i < folder->GetChildCount(); ++i) {
    if (auto* system = folder->GetChild(i)->GetGameObject()->GetComponent<engine::ParticleSystem>()) {
      bursts_.emplace_back(system);
    }
  }
}

void OrvaneUICoinPlayParticle::OnEnable() {
  next_ = 0;
  for (const auto& burst : bursts_) {
    if (engine::ParticleSystem* system = burst.Get()) system->GetGameObject()->SetActive(false);
  }
}

void OrvaneUICoinPlayParticle::DoPlayParticles() {
  if (bursts_.empty()) return;
  if (next_ >= bursts_.size()) next_ = 0;
  if (engine::ParticleSystem* system = bursts_[next_].Get()) {
    system->GetGameObject()->SetActive(true);
    // Rewinds the system, so a burst still running when its turn returns starts over.
    system->Simulate(0, true, true);
    system->Play();
  }
  // Advances even when the reference is dead, so a destroyed burst uses up one event.
  next_ = (next_ + 1) % bursts_.size();
}

}  // namespace club
