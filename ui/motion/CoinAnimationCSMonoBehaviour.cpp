/*
 * Tracks every loan in `lent_` under a fresh id, so an effect lent again later never shares a key
 * with an earlier loan. Start gives the pool its root and template. LateUpdate counts the loans
 * down by frame time.
 */
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"

#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"

namespace club {

OrvaneCoinParticleSystem* CoinAnimationCSMonoBehaviour::GetCoinAnimationParticleSystem() {
  OrvaneCoinParticleSystem* effect = pool_.Get();
  if (effect == nullptr) return nullptr;
  const std::int64_t id = nextId_++;
  lent_[id] = CoinEffectEntry{id, kLendSeconds, engine::Ref<OrvaneCoinParticleSystem>(effect)};
  return effect;
}

void CoinAnimationCSMonoBehaviour::Start() {
  pool_.SetRoot(m_GPool.Get());
  pool_.SetTemplate(m_GTemplate.Get());
}

void CoinAnimationCSMonoBehaviour::LateUpdate() {
  const float dt = engine::Time::GetDeltaTime();
  for (auto& [id, entry] : lent_) {
    entry.secondsLeft -= dt;
    if (entry.secondsLeft <= 0) expired_.push_back(entry);
  }
  // Erasing inside the loop above would invalidate its iterator, so due entries are copied out
  // first and dropped here.
  for (const CoinEffectEntry& entry : expired_) {
    lent_.erase(entry.id);
    // An effect a script destroyed (or a scene change took) is only forgotten.
    if (OrvaneCoinParticleSystem* effect = entry.effect.Get()) pool_.Release(effect);
  }
  expired_.clear();
}

void CoinAnimationCSMonoBehaviour::RemapReferences(const engine::CloneMap& map) {
  m_GPool = map.Remap(m_GPool);
  m_GTemplate = map.Remap(m_GTemplate);
}

}  // namespace club
