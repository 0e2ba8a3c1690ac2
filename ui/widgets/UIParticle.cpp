/*
 * Loads a particle template, places one copy of it under this object and reports when its effect
 * has ended. SetParticle numbers each load, TakeTemplate accepts only the newest number and swaps
 * the copy, and LateUpdate polls until the particle systems have stopped. RunCallback then ends
 * the wait, so each copy reports at most once.
 */
#include "ui/widgets/UIParticle.h"

#include <utility>
#include <vector>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/UIResourceManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/ParticleSystem.h"

namespace club {

void UIParticle::SetParticle(const std::string& name, std::function<void()> callback) {
  // A missing hook only warns and the load goes on. A budget of 0 returns before anything is
  // stored, so the new callback is dropped and an earlier load stays valid.
  if (!getParticleManagerFakeNum) {
    engine::Console::LogWarning("UIParticle.SetParticle getParticleManagerFakeNum is null", this);
  } else if (getParticleManagerFakeNum() == 0) {
    return;
  }
  m_callback = std::move(callback);
  // With two calls in a row the loads get 1 and 2; when the template of load 1 arrives, loads_ is
  // already 2 and TakeTemplate ignores it.
  const std::uint64_t load = ++loads_;
  UIResourceManager* resources = UIResourceManager::Instance();
  if (resources == nullptr) return;
  engine::Ref<UIParticle> self(this);
  resources->LoadUIParticle(name, TemplateLoadCallback([self, load](engine::GameObject* particleTemplate) {
                              if (UIParticle* component = self.Get()) component->TakeTemplate(load, particleTemplate);
                            }),
                            nullptr);
}

void UIParticle::TakeTemplate(std::uint64_t load, engine::GameObject* particleTemplate) {
  if (load != loads_) return;  // a newer SetParticle asked for another one
  if (particleTemplate == nullptr) {
    engine::Console::LogError("p_particle is null!!!", this);
    return;
  }
  // The old copy goes only now that a new template is here, so it stays on show during the load
  // and also after a failed one.
  if (engine::Transform* old = instance_.Get()) engine::Destroy(old->GetGameObject());
  instance_.Reset();
  particleSystem_.Reset();
  engine::GameObject* copy = AssetLoader::InstantiateTracked(particleTemplate, GetTransform());
  if (copy == nullptr) return;
  engine::Transform* placed = copy->GetTransform();
  placed->SetLocalPosition({0, 0, 0});
  placed->SetLocalRotation(engine::Quaternion::Identity());
  placed->SetLocalScale({1, 1, 1});
  instance_ = placed;
  particleSystem_ = copy->GetComponentInChildren<engine::ParticleSystem>(true);
  // Set before the check, so an effect that is still running is left for LateUpdate to watch,
  // while a finished one reports at once.
  waiting_ = true;
  if (EffectFinished()) RunCallback();
}

bool UIParticle::EffectFinished() const {
  engine::Transform* instance = instance_.Get();
  // No copy counts as finished, so a wait ends even when the copy has been destroyed from
  // elsewhere.
  if (instance == nullptr) return true;
  for (engine::ParticleSystem* system : instance->GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (!system->IsStopped()) return false;
  }
  return true;
}

void UIParticle::RunCallback() {
  // Cleared before the call: a load started inside the callback may set it again, and clearing it
  // afterwards would lose that wait.
  waiting_ = false;
  // The callback may start another load, which keeps its own callback.
  if (std::function<void()> callback = m_callback) callback();
}

void UIParticle::LateUpdate() {
  if (waiting_ && EffectFinished()) RunCallback();
}

void UIParticle::Play() {
  // Does not start a new wait, so replaying an effect that has already reported does not run the
  // callback again.
  if (engine::ParticleSystem* system = particleSystem_.Get()) system->Play();
}

void UIParticle::SetPosition(float x, float y, float z) {
  if (engine::Transform* instance = instance_.Get()) instance->SetLocalPosition({x, y, z});
}

void UIParticle::SetScale(float x, float y, float z) {
  if (engine::Transform* instance = instance_.Get()) instance->SetLocalScale({x, y, z});
}

engine::GameObject* UIParticle::GetInstance() const {
  engine::Transform* instance = instance_.Get();
  return instance != nullptr ? instance->GetGameObject() : nullptr;
}

void UIParticle::OnDestroy() {
  instance_.Reset();
  particleSystem_.Reset();
  waiting_ = false;
}

}  // namespace club
