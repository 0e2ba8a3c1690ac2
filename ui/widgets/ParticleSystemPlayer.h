#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/ParticleSystem.h"

namespace club {

// Script access to the particle system of its object and its start colour.
class ParticleSystemPlayer : public engine::MonoBehaviour {
 public:
  ParticleSystemPlayer() = default;
  ParticleSystemPlayer(const ParticleSystemPlayer& other) : engine::MonoBehaviour(other) {}

  // Fetched on first use and kept (null without one).
  engine::ParticleSystem* m_ParticleSystem() {
    if (!particleSystem_) particleSystem_ = GetComponent<engine::ParticleSystem>();
    return particleSystem_.Get();
  }
  void SetStartColor(float r, float g, float b, float a) {
    if (engine::ParticleSystem* system = m_ParticleSystem()) system->GetMain().startColor = {r, g, b, a};
  }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  engine::Ref<engine::ParticleSystem> particleSystem_;
};

}  // namespace club
