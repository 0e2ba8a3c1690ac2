#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/media/ParticleSystem.h"

namespace engine {
class Transform;
}

namespace club {

// Steers the particles of the particle system beside it onto a target: a particle flies freely
// for the steering delay, then every frame its velocity is aimed at the target so that it gets
// there exactly when its life runs out. Positions are read as world positions (the system is
// meant to simulate in world space).
class OrvanePtcMoveScript : public engine::MonoBehaviour {
 public:
  OrvanePtcMoveScript() = default;
  // The settings; the copy fetches its own particle system and buffer.
  OrvanePtcMoveScript(const OrvanePtcMoveScript& other)
      : engine::MonoBehaviour(other), delay(other.delay), targetPosition(other.targetPosition) {}

  // Seconds a particle flies freely before it is steered.
  float delay = 0.4f;
  engine::Vector3 targetPosition;

  // The system may hold at most `count` particles (none for a negative count); steering starts
  // `steerDelay` seconds into a particle's life.
  void Setup(int count, float steerDelay);
  // Aims at the transform's world position, at this object's own depth.
  void SetTarget(engine::Transform* target);
  bool IsPlaying();
  // The per-frame step: re-aims the live particles.
  void Steer();

  engine::ParticleSystem* GetParticleSystem() const { return system_.Get(); }
  std::size_t GetBufferSize() const noexcept { return buffer_.size(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Update() override { Steer(); }

 private:
  // Fetches the system when not held; grows the buffer to the system's particle limit.
  void EnsureBuffer();

  engine::Ref<engine::ParticleSystem> system_;
  std::vector<engine::Particle> buffer_;
};

}  // namespace club
