#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace club {

class CoinAnimationCSMonoBehaviour;

// A tryout aid: each Space press flies 200 coins from m_TOrigin to m_TTarget in an effect
// borrowed from the coin effect lender and placed under this object.
class CoinFlyTestDriver : public engine::MonoBehaviour {
 public:
  engine::Ref<CoinAnimationCSMonoBehaviour> mCoinAnimationCsMonoBehaviour;
  engine::Ref<engine::Transform> m_TOrigin;
  engine::Ref<engine::Transform> m_TTarget;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Update() override;
};

}  // namespace club
