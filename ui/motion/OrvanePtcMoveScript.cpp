/*
 * Bends particles already in flight towards a fixed point. Steer copies them into `buffer_`,
 * rewrites the velocities and writes the same number back. SetTarget samples the position once, so
 * a target that moves later isn't followed. The methods that need the particle system call
 * EnsureBuffer first, which fetches it on demand.
 */
#include "ui/motion/OrvanePtcMoveScript.h"

#include <algorithm>
#include <span>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace club {

void OrvanePtcMoveScript::EnsureBuffer() {
  if (system_.Get() == nullptr) system_ = GetComponent<engine::ParticleSystem>();
  engine::ParticleSystem* system = system_.Get();
  if (system == nullptr) return;
  const auto limit = static_cast<std::size_t>(std::max(0, system->GetMain().maxParticles));
  if (buffer_.size() < limit) buffer_.assign(limit, engine::Particle{});
}

void OrvanePtcMoveScript::Setup(int count, float steerDelay) {
  EnsureBuffer();
  if (engine::ParticleSystem* system = system_.Get()) system->GetMain().maxParticles = std::max(0, count);
  delay = steerDelay;
  // Runs again because the limit has just changed and may now exceed the buffer.
  EnsureBuffer();
}

void OrvanePtcMoveScript::SetTarget(engine::Transform* target) {
  EnsureBuffer();
  if (!engine::IsAlive(target)) return;
  const engine::Transform* own = GetTransform();
  const engine::Vector3 at = target->GetPosition();
  targetPosition = {at.x, at.y, own != nullptr ? own->GetPosition().z : at.z};
}

bool OrvanePtcMoveScript::IsPlaying() {
  EnsureBuffer();
  const engine::ParticleSystem* system = system_.Get();
  return system != nullptr && system->IsPlaying();
}

void OrvanePtcMoveScript::Steer() {
  EnsureBuffer();
  engine::ParticleSystem* system = system_.Get();
  if (system == nullptr || !system->IsPlaying()) return;
  const int count = system->GetParticles(std::span<engine::Particle>(buffer_));
  for (int i = 0; i < count; ++i) {
    engine::Particle& particle = buffer_[static_cast<std::size_t>(i)];
    const float age = particle.startLifetime - particle.remainingLifetime;
    if (age > delay && particle.remainingLifetime > 0) {
      // Distance over remaining time: 6 units away with 0.3 seconds left gives 20 units per
      // second. The test for remaining life above zero also prevents a division by zero.
      particle.velocity = (targetPosition - particle.position) / particle.remainingLifetime;
    }
  }
  system->SetParticles(std::span<const engine::Particle>(buffer_.data(), static_cast<std::size_t>(count)));
}

}  // namespace club
