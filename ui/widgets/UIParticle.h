#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/ParticleSystem.h"


namespace club {

// The component of a particle widget: loads a UI particle template by name and shows one copy of
// it under its own object. The budget hook is installed by the start-up (it answers the particle
// manager's FakeNum) and cleared when the panel manager shuts down; with a budget of 0 nothing
// loads. The callback of the latest load runs once the copy's effect has finished (at once for a
// copy without particle systems); a load overtaken by a newer one is dropped.
class UIParticle : public engine::MonoBehaviour {
 public:
  static inline std::function<std::int32_t()> getParticleManagerFakeNum;

  UIParticle() = default;
  // The copy shows nothing until it loads a template itself.
  UIParticle(const UIParticle& other) : engine::MonoBehaviour(other) {}

  void SetParticle(const std::string& name, std::function<void()> callback);
  void Play();
  void SetPosition(float x, float y, float z);
  void SetScale(float x, float y, float z);

  engine::GameObject* GetInstance() const;
  engine::ParticleSystem* GetParticleSystem() const { return particleSystem_.Get(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void TakeTemplate(std::uint64_t load, engine::GameObject* particleTemplate);
  // True once every particle system of the copy has stopped with no particle left.
  bool EffectFinished() const;
  void RunCallback();

  engine::Ref<engine::Transform> instance_;
  engine::Ref<engine::ParticleSystem> particleSystem_;
  std::function<void()> m_callback;
  std::uint64_t loads_ = 0;
  bool waiting_ = false;
};

}  // namespace club
