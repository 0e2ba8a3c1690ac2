/*
 * Starts a sample flight on a Space press, doing nothing when the lender or an effect is missing.
 * The 200 is a request: CoinCount turns it into a particle limit of 29 for each mover.
 */
#include "ui/motion/CoinFlyTestDriver.h"

#include "platform/engine/Input.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "ui/motion/CoinAnimationCSMonoBehaviour.h"

namespace club {

void CoinFlyTestDriver::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
  CoinAnimationCSMonoBehaviour* lender = mCoinAnimationCsMonoBehaviour.Get();
  if (lender == nullptr) return;
  OrvaneCoinParticleSystem* effect = lender->GetCoinAnimationParticleSystem();
  if (effect == nullptr) return;
  engine::Transform* placed = effect->GetTransform();
  // Parenting and resetting must precede SetParticleSystem, which then moves the effect to the
  // origin.
  placed->SetParent(GetTransform());
  placed->SetLocalScale(engine::Vector3::One());
  placed->SetLocalRotation(engine::Quaternion::Identity());
  placed->SetLocalPosition(engine::Vector3::Zero());
  effect->SetParticleSystem(m_TOrigin.Get(), m_TTarget.Get(), 200);
}

void CoinFlyTestDriver::RemapReferences(const engine::CloneMap& map) {
  mCoinAnimationCsMonoBehaviour = map.Remap(mCoinAnimationCsMonoBehaviour);
  m_TOrigin = map.Remap(m_TOrigin);
  m_TTarget = map.Remap(m_TTarget);
}

}  // namespace club
