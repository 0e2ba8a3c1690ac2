#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/caches/ParticleCache.h"
#include "core/events/Delegate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/media/ParticleSystem.h"
#include "assets/objects/ObjectSwitcher.h"

namespace club {

class ParticleManager;

enum class ParticleType : std::int32_t {
  Unknown = 0,
  BombEffect = 1,
  KiteTrailEffect = 2,
  KiteEffect = 3,
  KiteFlyingPrefab = 4,
  DestroyChipEffect = 5,
  HitChipEffect = 6,
  HRocketEffect = 7,
  VRocketEffect = 8,
  RainbowEffect = 9,
  RainbowLightningEffect = 10,
  RainbowLightPathEffect = 11,
  RainbowEndEffect = 12,
  Static = 13,
  UI = 14,
  ChipDestroy = 16,
  BulletEffect = 17,
  SwapNormalEffect = 18,
  Other = 19,
  DropEffect = 20,
  RocketEffect = 21,
  Max = 22,
};

// One effect handed out by the particle manager: a pooled object that receives a copy of the
// effect template from the particle cache as its child, or a placeholder that never loads
// anything (the manager's cap on real effects per type). It plays the effect's particle systems,
// recycles itself when its timer runs out, may switch parts of the effect at a set time, and gives
// the copy back to the cache when cleared. Main thread only.
class ParticleInstance : public engine::MonoBehaviour {
 public:
  using LoadedCallback = Delegate<void(ParticleInstance*)>;
  using FinishedCallback = Delegate<void()>;

  ParticleInstance() = default;
  // The pool's template is idle: a copy starts idle too.
  ParticleInstance(const ParticleInstance& other) : engine::MonoBehaviour(other) {}

  // Fired once when the effect is attached, at once for a placeholder.
  LoadedCallback OnParticleLoadedComplete;
  // The effect key, "" while idle.
  std::string m_ParticleKey;

  void Init(const std::string& key, bool placeholder, std::int32_t layer);
  // The particle cache's delivery: true when the effect was attached. A copy the instance no longer
  // wants goes straight back to the cache.
  bool OnEffectLoaded(const std::string& key, engine::GameObject* effect);

  void Play();
  void Stop();
  // The custom duration when set; 5 without a main particle system; else the main system's.
  float GetDuration();
  void SetCustomDuration(float seconds);
  void PlayAndRecycle(bool detach);
  // Recycles the instance after `delay` seconds of game time; with detach it leaves its parent.
  void ScheduleRecycle(float delay, bool detach);
  // With an after-switch time other than 0 the switcher applies after `delay` and the instance is
  // recycled `afterSwitch` seconds later; the finished callback runs once when it is cleared.
  void ScheduleFinish(float delay, float afterSwitch, bool detach, FinishedCallback finished);
  void Clear(bool returnEffect);
  bool AddLoadedCallback(LoadedCallback callback);
  void FireLoaded();

  void SetLayer(std::int32_t layer);
  void SetPosition(const engine::Vector3& position);
  void SetLocalRotation(const engine::Quaternion& rotation);
  // Only exactly three entries (degrees x, y, z) are taken.
  void SetLocalEuler(const std::vector<std::int32_t>& angles);
  engine::Vector3 GetLocalScale() const;
  void SetParent(engine::Transform* parent);
  void LookAtTarget(const engine::Vector3& point, bool unused);

  ParticleType Type() const noexcept { return type_; }
  void SetType(ParticleType type) noexcept { type_ = type; }
  ObjectSwitcher* Switcher() const noexcept { return switcher_.Get(); }
  void SetSwitcher(ObjectSwitcher* switcher);
  // Every particle system of the effect, inactive ones included, collected once per effect.
  const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems();

  std::int32_t Layer() const noexcept { return layer_; }
  engine::GameObject* EffectObject() const noexcept { return effect_.Get(); }
  engine::ParticleSystem* MainParticleSystem() const noexcept { return mainSystem_.Get(); }
  bool IsPlaceholder() const noexcept { return placeholder_; }
  bool IsLoaded() const noexcept { return loaded_; }
  bool IsFailed() const noexcept { return failed_; }
  bool IsPlaying() const noexcept { return playing_; }
  bool IsRecycleArmed() const noexcept { return recycleArmed_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Update() override;
  // Destroying the instance object clears it and gives its effect back.
  void OnDestroy() override;

 private:
  friend class ParticleManager;

  void Attach(engine::GameObject* effect);
  void ResetState();

  engine::Ref<ParticleManager> manager_;
  std::int32_t layer_ = 0;
  bool recycleArmed_ = false;
  double recycleTime_ = 0;
  engine::Ref<engine::GameObject> effect_;
  bool placeholder_ = false;
  bool loaded_ = false;
  bool failed_ = false;
  bool playing_ = false;
  ParticleType type_ = ParticleType::Unknown;
  std::vector<engine::Ref<engine::ParticleSystem>> systems_;
  bool systemsCollected_ = false;
  engine::Ref<engine::ParticleSystem> mainSystem_;
  ParticleCache::ParticleLoadedCallback cacheCallback_;
  FinishedCallback finished_;
  bool customDurationSet_ = false;
  float customDuration_ = 0;
  engine::Ref<ObjectSwitcher> switcher_;
  double switchTime_ = 0;
  bool switchArmed_ = false;
};

}  // namespace club
