/*
 * Runs a whole coin flight from one SetParticleSystem call, which places the effect, gives the
 * three movers the same coin count, fires the explosion and schedules OnFinish. OnEnable hides
 * those parts, so the object must be active before that call; enabling it afterwards would hide
 * what was just started. OnFinish uses up the stored callback, so each flight that should report
 * its end needs a new one.
 */
#include "ui/motion/OrvaneCoinParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace club {
namespace {

constexpr const char* kFinishInvoke = "OnFinish";
constexpr float kFlightDepth = -200;

void SetShown(engine::Component* component, bool shown) {
  if (engine::IsAlive(component)) component->GetGameObject()->SetActive(shown);
}

}  // namespace

int OrvaneCoinParticleSystem::CoinCount(int count) {
  if (count < 21) return count;
  // The count drops where the scaling begins: 20 stays 20, but 21 gives 1.1, cut to 1, plus 10, so
  // 11. A request for 200 gives 29, and 80 is reached at 710.
  const double scaled = std::trunc((static_cast<double>(count) - 10) * 0.1) + 10;
  return static_cast<int>(std::clamp(scaled, 10.0, 80.0));
}

void OrvaneCoinParticleSystem::OnEnable() {
  SetShown(mOrvanePtcMoveScript01.Get(), false);
  SetShown(mOrvanePtcMoveScript02.Get(), false);
  SetShown(mOrvanePtcMoveScript03.Get(), false);
  SetShown(m_particleSystem_bomb.Get(), false);
}

OrvaneCoinParticleSystem* OrvaneCoinParticleSystem::SetParticleSystem(engine::Transform* origin,
                                                                      engine::Transform* target, int count) {
  engine::Transform* own = GetTransform();
  if (engine::IsAlive(origin) && own != nullptr) {
    own->SetPosition(origin->GetPosition());
    // Read after the world move, so that x and y are those of the origin and only the depth is
    // replaced.
    const engine::Vector3 local = own->GetLocalPosition();
    own->SetLocalPosition({local.x, local.y, kFlightDepth});
  }
  const int coins = CoinCount(count);
  SetParticleSystemFly(mOrvanePtcMoveScript01.Get(), target, coins);
  SetParticleSystemFly(mOrvanePtcMoveScript02.Get(), target, coins);
  SetParticleSystemFly(mOrvanePtcMoveScript03.Get(), target, coins);
  if (engine::ParticleSystem* bomb = m_particleSystem_bomb.Get()) {
    bomb->GetGameObject()->SetActive(true);
    bomb->Play();
  }
  // Drops the timer of an earlier flight. With a duration of 0.5, a restart after 0.3 seconds
  // moves the finish from 0.5 to 0.8.
  CancelInvoke(kFinishInvoke);
  Invoke(kFinishInvoke, duration, [this] { OnFinish(); });
  return this;
}

void OrvaneCoinParticleSystem::SetParticleSystemFly(OrvanePtcMoveScript* mover, engine::Transform* target,
                                                    int count) {
  if (!engine::IsAlive(mover)) return;
  mover->Setup(count, explosionTime);
  // A flight needs somewhere to land: the caller learns of a missing target instead of coins
  // flying to wherever the last target was.
  if (!engine::IsAlive(target)) throw engine::NullReferenceError("SetParticleSystemFly: the target is null");
  mover->SetTarget(target);
  if (engine::ParticleSystem* system = mover->GetParticleSystem()) system->Play();
  mover->GetGameObject()->SetActive(true);
}

void OrvaneCoinParticleSystem::OnFinish() {
  if (!onFinish) return;
  // Forgotten before the call, so that a callback that starts the next flight keeps its own.
  System::Action finish = std::move(onFinish);
  // Moving from the callback doesn't by itself promise an empty one, so it is cleared explicitly.
  onFinish = nullptr;
  finish();
}

void OrvaneCoinParticleSystem::RemapReferences(const engine::CloneMap& map) {
  _target = map.Remap(_target);
  mOrvanePtcMoveScript01 = map.Remap(mOrvanePtcMoveScript01);
  mOrvanePtcMoveScript02 = map.Remap(mOrvanePtcMoveScript02);
  mOrvanePtcMoveScript03 = map.Remap(mOrvanePtcMoveScript03);
  m_particleSystem_bomb = map.Remap(m_particleSystem_bomb);
}

}  // namespace club
