#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "ui/motion/OrvaneCoinParticleSystem.h"
#include "ui/lists/QueuedComponentPool.h"

namespace club {

// A lent coin effect and the game seconds left before it is taken back.
struct CoinEffectEntry {
  std::int64_t id = 0;
  float secondsLeft = 0;
  engine::Ref<OrvaneCoinParticleSystem> effect;
};

// Lends coin effects to scripts from a pool and takes each back 3 seconds of game time after
// lending it, whether or not its flight has ended.
class CoinAnimationCSMonoBehaviour : public engine::MonoBehaviour {
 public:
  static constexpr float kLendSeconds = 3;

  CoinAnimationCSMonoBehaviour() = default;
  // The template references only: the copy has its own pool and loans.
  CoinAnimationCSMonoBehaviour(const CoinAnimationCSMonoBehaviour& other)
      : engine::MonoBehaviour(other), m_GPool(other.m_GPool), m_GTemplate(other.m_GTemplate) {}

  // The parking place of returned effects, and the effect template.
  engine::Ref<engine::GameObject> m_GPool;
  engine::Ref<OrvaneCoinParticleSystem> m_GTemplate;

  // Lends an effect (active) for 3 seconds.
  OrvaneCoinParticleSystem* GetCoinAnimationParticleSystem();

  std::size_t GetLentCount() const noexcept { return lent_.size(); }
  const QueuedComponentPool<OrvaneCoinParticleSystem>& GetPool() const noexcept { return pool_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  // After every per-frame update: takes back what is due.
  void LateUpdate() override;

 private:
  std::int64_t nextId_ = 0;
  QueuedComponentPool<OrvaneCoinParticleSystem> pool_{"OrvaneCoinParticleSystem"};
  std::map<std::int64_t, CoinEffectEntry> lent_;
  std::vector<CoinEffectEntry> expired_;
};

}  // namespace club
