#pragma once

#include <functional>
#include <utility>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/media/ParticleSystem.h"

namespace club {

// Calls back when the particle system of its object stops (its stop action set to call back).
class ParticleStopCallback : public engine::MonoBehaviour, public engine::ParticleSystemStoppedReceiver {
 public:
  ParticleStopCallback() = default;
  ParticleStopCallback(const ParticleStopCallback& other) : engine::MonoBehaviour(other) {}

  void SetCallback(std::function<void()> action) { callback_ = std::move(action); }
  void OnParticleSystemStopped() override {
    if (std::function<void()> callback = callback_) callback();
  }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 private:
  std::function<void()> callback_;
};

}  // namespace club
