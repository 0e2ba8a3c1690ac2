#pragma once

#include <vector>

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/math/Vector.h"


namespace club {

// Drives the particles of its object's system along a list of world points: each particle flies
// one leg per `Time` seconds of its life and dies past the last leg. Off for good when it starts
// without a particle system or waypoints; a `Time` or local x scale that gives no finite speed
// switches the path off (logged once).
class WaypointParticles : public engine::MonoBehaviour {
 public:
  WaypointParticles() = default;
  WaypointParticles(const WaypointParticles& other)
      : engine::MonoBehaviour(other),
        transforms(other.transforms),
        vertexCount(other.vertexCount),
        IsPath(other.IsPath),
        Waypoints(other.Waypoints),
        particleSystem(other.particleSystem),
        Time(other.Time) {}

  // For the editor's preview only.
  std::vector<engine::Ref<engine::Transform>> transforms;
  int vertexCount = 0;
  bool IsPath = false;
  std::vector<engine::Vector3> Waypoints;
  engine::Ref<engine::ParticleSystem> particleSystem;
  // Seconds per leg.
  float Time = 2;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool reported_ = false;
};

}  // namespace club
