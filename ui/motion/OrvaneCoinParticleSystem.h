#pragma once

#include "platform/bridge/Action.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/media/ParticleSystem.h"
#include "ui/motion/OrvanePtcMoveScript.h"
#include "ui/lists/QueuedPoolItem.h"

namespace engine {
class Transform;
}

namespace club {

// A burst of coins that leaves one place and lands on another: three movers (particle emitters
// steered onto the target) and an optional explosion at the start. `onFinish` is called
// `duration` seconds after the last SetParticleSystem.
class OrvaneCoinParticleSystem : public engine::MonoBehaviour, public QueuedPoolItem {
 public:
  OrvaneCoinParticleSystem() = default;
  // The settings and references; the finish callback stays with the original.
  OrvaneCoinParticleSystem(const OrvaneCoinParticleSystem& other)
      : engine::MonoBehaviour(other),
        duration(other.duration),
        _target(other._target),
        explosionTime(other.explosionTime),
        mOrvanePtcMoveScript01(other.mOrvanePtcMoveScript01),
        mOrvanePtcMoveScript02(other.mOrvanePtcMoveScript02),
        mOrvanePtcMoveScript03(other.mOrvanePtcMoveScript03),
        m_particleSystem_bomb(other.m_particleSystem_bomb) {}

  float duration = 0.5f;
  // Carried for scripts.
  engine::Ref<engine::Transform> _target;
  float explosionTime = 0.5f;
  engine::Ref<OrvanePtcMoveScript> mOrvanePtcMoveScript01;
  engine::Ref<OrvanePtcMoveScript> mOrvanePtcMoveScript02;
  engine::Ref<OrvanePtcMoveScript> mOrvanePtcMoveScript03;
  engine::Ref<engine::ParticleSystem> m_particleSystem_bomb;
  System::Action onFinish;

  // The coins the movers get for a requested count: up to 20 as asked, above that one coin per
  // ten more, from 10 to at most 80.
  static int CoinCount(int count);

  // Moves the effect to the origin (at depth -200), starts the movers towards the target and
  // the explosion, and (re)schedules OnFinish after `duration`. Returns the effect.
  OrvaneCoinParticleSystem* SetParticleSystem(engine::Transform* origin, engine::Transform* target, int count);
  // Starts one mover (nothing for none); a missing target is a NullReferenceError.
  void SetParticleSystemFly(OrvanePtcMoveScript* mover, engine::Transform* target, int count);
  // Calls and forgets `onFinish`.
  void OnFinish();
  // The pool's return hook: nothing to undo.
  void Clear() override {}
  // Hides the movers and the explosion until SetParticleSystem starts them (also on every enable).
  void OnEnable() override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnDestroy() override { onFinish = nullptr; }
};

}  // namespace club
