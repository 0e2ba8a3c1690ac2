#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pools/ComponentPool.h"
#include "assets/objects/ParticleInstance.h"
#include "core/app/MonoBehaviourSingle.h"
#include "core/containers/MultiMap.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector.h"

namespace club {

// Hands out effect instances by key and type (single instance). At most FakeNum real effects of
// one type exist at a time; beyond that an instance is a placeholder that loads nothing, so callers
// keep their callbacks, timers and recycling without the cost of the effect. FakeNum is also read
// by UI particles through the hook the start-up installs: at 0 they load nothing. Instances are
// pooled objects under "Fx_Active"; every registered instance is listed once, in the list of its
// state, and lists drop instances destroyed behind the manager's back. Main thread only.
class ParticleManager : public TessorEngine::Utility::MonoBehaviourSingle<ParticleManager> {
 public:
  enum class State : std::int32_t { State_Real = 0, State_Fake = 1, State_Failed = 2, State_All = 3 };
  using InstanceList = std::vector<engine::Ref<ParticleInstance>>;

  std::int32_t FakeNum = 50;

  // Null for an empty key or when the pool gives nothing.
  ParticleInstance* Create(const std::string& key, ParticleType type, std::int32_t layer);
  ParticleInstance* CreateAt(const std::string& key, ParticleType type, const engine::Vector3& position);
  // Clears the instance (its effect goes back to the cache) and parks it in the pool.
  void Recycle(ParticleInstance* instance);
  void ScheduleRecycle(ParticleInstance* instance, float delay, bool detach);
  void ScheduleFinish(ParticleInstance* instance, float delay, float afterSwitch, bool detach,
                      ParticleInstance::FinishedCallback finished);

  // State_All counts the three lists together.
  std::int32_t Count(ParticleType type, State state);
  // The live list of one state (null when the type has none, and for State_All).
  InstanceList* GetList(ParticleType type, State state);
  // A new list: real, then placeholder, then failed instances, each once.
  InstanceList GetAll(ParticleType type);
  bool ShouldFake(ParticleType type);
  void ReleaseType(ParticleType type);
  void MarkFailed(ParticleInstance* instance);
  void Unregister(ParticleInstance* instance);
  engine::Transform* ActiveRoot();

 protected:
  void Update() override;
  // Every instance is recycled (effects back to a cache still alive at quit), then the pool goes.
  void OnRelease() override;

 private:
  using Instances = MultiMap<ParticleType, engine::Ref<ParticleInstance>>;

  Instances* MapOf(State state);

  Instances real_;
  Instances fake_;
  Instances failed_;
  ComponentPool<ParticleInstance> pool_;
  engine::Ref<engine::Transform> activeRoot_;
};

}  // namespace club
