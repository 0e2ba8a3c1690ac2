/*
 * Steers live particles along straight legs between fixed world points. Awake finds the particle
 * system and switches it to world space, the space the waypoints are in. Update then derives each
 * particle's leg from its age and rewrites its velocity, so no state is kept per particle.
 */
#include "ui/motion/WaypointParticles.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/ParticleSystem.h"

namespace club {

void WaypointParticles::RemapReferences(const engine::CloneMap& map) {
  for (auto& entry : transforms) entry = map.Remap(entry);
  particleSystem = map.Remap(particleSystem);
}

void WaypointParticles::Awake() {
  particleSystem = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* system = particleSystem.Get(); system != nullptr && !Waypoints.empty()) {
    system->GetMain().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  } else {
    IsPath = false;
  }
}

void WaypointParticles::Update() {
  engine::ParticleSystem* system = particleSystem.Get();
  if (!IsPath || system == nullptr || Waypoints.empty()) return;
  const float scaleX = GetTransform()->GetLocalScale().x;
  const bool usable = Time > 0 && std::isfinite(Time) && scaleX != 0 && std::isfinite(scaleX);
  // With Time 2 and scale 1 the speed is 0.5, so a leg of 3 units gets a velocity of 1.5 and takes
  // 2 seconds.
  const float speed = usable ? 1.0f / Time / scaleX : 0.0f;
  // A tiny Time passes the first test and can still overflow the division, so the result is
  // checked as well.
  if (!usable || !std::isfinite(speed)) {
    IsPath = false;
    if (!reported_) {
      reported_ = true;
      engine::Console::LogError("WaypointParticles: Time " + std::to_string(Time) + " and local x scale " +
                                    std::to_string(scaleX) + " give no speed; the path is off",
                                this);
    }
    return;
  }
  const auto count = static_cast<float>(Waypoints.size());
  system->GetMain().startLifetime = Time * count;
  std::vector<engine::Particle> particles = system->GetParticles();
  for (engine::Particle& particle : particles) {
    // A particle with no lifetime, or past the last leg, dies.
    const float progress = particle.startLifetime > 0
                               ? (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime * count
                               : -1.0f;
    // Four waypoints at Time 2 give 8 seconds of life but only three legs: at 6 seconds progress
    // is 3 and the particle dies. The bound also keeps leg + 1 inside the list.
    if (!std::isfinite(progress) || progress < 0 || progress >= count - 1) {
      particle.remainingLifetime = 0;
      continue;
    }
    const auto leg = static_cast<std::size_t>(std::floor(progress));
    particle.velocity = (Waypoints[leg + 1] - Waypoints[leg]) * speed;
  }
  // The loop worked on a separate vector, so the changes take effect only through this call.
  system->SetParticles(particles);
}

}  // namespace club
