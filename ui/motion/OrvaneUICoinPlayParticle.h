#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/ParticleSystem.h"


namespace club {

// Plays a row of prepared coin bursts (the particle systems of the children of "start_02") one
// after another, one per animation event; each enable starts again from the first, all hidden.
class OrvaneUICoinPlayParticle : public engine::MonoBehaviour {
 public:
  static constexpr const char* BurstFolder = "start_02";

  OrvaneUICoinPlayParticle() = default;
  OrvaneUICoinPlayParticle(const OrvaneUICoinPlayParticle& other) : engine::MonoBehaviour(other) {}

  // Shows, restarts and plays the next burst; nothing when there are none.
  void DoPlayParticles();

  std::size_t BurstCount() const { return bursts_.size(); }
  std::size_t NextIndex() const { return next_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<engine::Ref<engine::ParticleSystem>> bursts_;
  std::size_t next_ = 0;
};

}  // namespace club
