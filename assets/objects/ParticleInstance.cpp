/*
 * Runs one pooled effect from its load to its give-back. Init requests the effect by key, and
 * OnEffectLoaded attaches it and starts it if Play was called in the meantime. Update polls two
 * timers, one that applies the effect's switcher and one that recycles the instance. Clear stops
 * the effect, gives it back, resets the fields and runs the finished callback last.
 */
#include "assets/objects/ParticleInstance.h"

#include <utility>

#include "assets/loaders/GuardedCall.h"
#include "assets/objects/ParticleManager.h"
#include "core/scene/SceneObjectUtil.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"

namespace club {

namespace {

void GiveBack(const std::string& key, engine::GameObject* effect) {
  if (effect != nullptr && ParticleCache::IsAlive()) {
    if (ParticleCache* cache = ParticleCache::Instance()) cache->Recycle(key, effect);
  }
}

}  // namespace

void ParticleInstance::Init(const std::string& key, bool placeholder, std::int32_t layer) {
  if (key.empty()) return;
  m_ParticleKey = key;
  layer_ = layer;
  engine::GameObject* object = GetGameObject();
  if (!engine::IsAlive(object)) return;
  object->SetName(key);
  placeholder_ = placeholder;
  // A placeholder requests no effect and counts as loaded at once, so a loaded callback added
  // later runs immediately.
  if (placeholder_) {
    loaded_ = true;
    return;
  }
  const engine::Ref<ParticleInstance> self(this);
  // Holds a Ref instead of the bare pointer, as the delivery may come after the instance is gone.
  cacheCallback_ = ParticleCache::ParticleLoadedCallback([self](const std::string& loadedKey, engine::GameObject* effect) {
    ParticleInstance* instance = self.Get();
    if (instance == nullptr) {
      // The instance went back to the pool before its effect arrived.
      GiveBack(loadedKey, effect);
      return false;
    }
    return instance->OnEffectLoaded(loadedKey, effect);
  });
  if (!ParticleCache::IsAlive()) {
    // Without a cache the request is answered with null here, which marks the instance failed
    // before Init returns.
    OnEffectLoaded(key, nullptr);
    return;
  }
  ParticleCache::Instance()->LoadAsync(key, cacheCallback_);
}

bool ParticleInstance::OnEffectLoaded(const std::string& key, engine::GameObject* effect) {
  engine::GameObject* object = GetGameObject();
  // A key that no longer matches means that the instance was cleared or reused since the request;
  // the effect goes back under the key it came with.
  if (key.empty() || key != m_ParticleKey || !engine::IsAlive(object) || !object->ActiveSelf() || placeholder_) {
    GiveBack(key, effect);
    return false;
  }
  // True after a failure as well, so a callback added afterwards runs at once instead of waiting.
  loaded_ = true;
  if (!engine::IsAlive(effect)) {
    failed_ = true;
    if (ParticleManager* manager = manager_.Get()) manager->MarkFailed(this);
    return false;
  }
  Attach(effect);
  // Play called before the arrival found no systems and left only the flag; this makes good on it.
  if (playing_) Play();
  if (OnParticleLoadedComplete) {
    // Moved out and the slot emptied before the call, so the callback can set a new one or clear
    // the instance without replacing the function that is running.
    LoadedCallback callback = std::move(OnParticleLoadedComplete);
    OnParticleLoadedComplete = nullptr;
    GuardedCall("particle loaded callback", [&] { callback(this); });
  }
  return true;
}

void ParticleInstance::Attach(engine::GameObject* effect) {
  effect_ = effect;
  engine::Transform* transform = effect->GetTransform();
  transform->SetParent(GetTransform(), false);
  transform->SetLocalPosition(engine::Vector3{0, 0, 0});
  transform->SetLocalScale(engine::Vector3{1, 1, 1});
  transform->SetLocalRotation(engine::Quaternion::Identity());
  switcher_ = effect->GetComponent<ObjectSwitcher>();
  SceneObjectUtil::SetLayerRecursively(effect, layer_);
  mainSystem_ = effect->GetComponent<engine::ParticleSystem>();
  systems_.clear();
  // Makes ParticleSystems gather the list afresh from this effect on its next use.
  systemsCollected_ = false;
}

const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleInstance::ParticleSystems() {
  engine::GameObject* effect = effect_.Get();
  // Gathers the systems once, on first use. Without an effect the flag stays false, so a call made
  // too early does not fix an empty list.
  if (!systemsCollected_ && effect != nullptr) {
    for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      systems_.emplace_back(system);
    }
    systemsCollected_ = true;
  }
  return systems_;
}

void ParticleInstance::Play() {
  playing_ = true;
  for (const auto& system : ParticleSystems()) {
    if (engine::ParticleSystem* live = system.Get()) live->Play(true);
  }
}

void ParticleInstance::Stop() {
  // Also cancels a Play that still waits for the effect, which then arrives without being started.
  playing_ = false;
  const auto& systems = ParticleSystems();
  for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
    if (engine::ParticleSystem* live = it->Get()) live->Stop(true);
  }
}

float ParticleInstance::GetDuration() {
  // The separate flag lets a custom duration of 0 count. Without one the effect's top particle
  // system decides, and 5 seconds stand in when there is none, which includes the time before the
  // effect arrives.
  if (customDurationSet_) return customDuration_;
  engine::ParticleSystem* main = mainSystem_.Get();
  return main == nullptr ? 5.0f : main->GetMain().duration;
}

void ParticleInstance::SetCustomDuration(float seconds) {
  customDurationSet_ = true;
  customDuration_ = seconds;
}

void ParticleInstance::PlayAndRecycle(bool detach) {
  // The duration is read now and not corrected later: called before the arrival with no custom
  // duration, it recycles after 5 seconds.
  ScheduleRecycle(GetDuration(), detach);
  Play();
}

void ParticleInstance::ScheduleRecycle(float delay, bool detach) {
  recycleArmed_ = true;
  recycleTime_ = engine::Time::GetTime() + delay;
  if (detach) {
    if (engine::Transform* transform = GetTransform()) transform->SetParent(nullptr, true);
  }
}

void ParticleInstance::ScheduleFinish(float delay, float afterSwitch, bool detach, FinishedCallback finished) {
  finished_ = std::move(finished);
  float recycleDelay = delay;
  // At time 10 with delay 2 and afterSwitch 1.5, the switch falls due at 12 and the recycling at
  // 13.5. With afterSwitch 0 there is no switch and the recycling falls due at 12.
  if (afterSwitch != 0) {
    switchArmed_ = true;
    switchTime_ = engine::Time::GetTime() + delay;
    recycleDelay = delay + afterSwitch;
  }
  ScheduleRecycle(recycleDelay, detach);
}

void ParticleInstance::Clear(bool returnEffect) {
  cacheCallback_ = nullptr;
  recycleArmed_ = false;
  recycleTime_ = 0;
  switchArmed_ = false;
  switchTime_ = 0;
  // After the cache's release at quit nothing can go back to it.
  if (!ParticleCache::IsAlive()) return;
  // The switcher goes back and the systems stop while the effect is still held, so the cache does
  // not receive it switched or playing.
  if (ObjectSwitcher* switcher = switcher_.Get()) switcher->Reset();
  Stop();
  OnParticleLoadedComplete = nullptr;
  if (ParticleManager* manager = manager_.Get()) manager->Unregister(this);
  // Needs the key and the effect, so it must precede ResetState.
  if (returnEffect) GiveBack(m_ParticleKey, effect_.Get());
  ResetState();
  // Runs last, when the instance is already blank, and from a local, so that clearing again does
  // not report the finish twice.
  if (finished_) {
    FinishedCallback finished = std::move(finished_);
    finished_ = nullptr;
    GuardedCall("particle finished callback", [&] { finished(); });
  }
}

void ParticleInstance::ResetState() {
  effect_.Reset();
  loaded_ = false;
  systems_.clear();
  systemsCollected_ = false;
  mainSystem_.Reset();
  m_ParticleKey.clear();
  layer_ = 0;
  placeholder_ = false;
  failed_ = false;
  playing_ = false;
  customDurationSet_ = false;
  customDuration_ = 0;
  switcher_.Reset();
}

bool ParticleInstance::AddLoadedCallback(LoadedCallback callback) {
  if (!callback) return false;
  // There is one slot: a second callback added before the arrival replaces the first.
  OnParticleLoadedComplete = std::move(callback);
  FireLoaded();
  return true;
}

void ParticleInstance::FireLoaded() {
  if (!loaded_ || !OnParticleLoadedComplete) return;
  LoadedCallback callback = std::move(OnParticleLoadedComplete);
  OnParticleLoadedComplete = nullptr;
  GuardedCall("particle loaded callback", [&] { callback(this); });
}

void ParticleInstance::SetLayer(std::int32_t layer) {
  // An equal value skips the walk over the children; a new one is also kept for Attach.
  if (layer == layer_) return;
  layer_ = layer;
  SceneObjectUtil::SetLayerRecursively(GetGameObject(), layer);
}

void ParticleInstance::SetPosition(const engine::Vector3& position) {
  if (engine::Transform* transform = GetTransform()) transform->SetPosition(position);
}

void ParticleInstance::SetLocalRotation(const engine::Quaternion& rotation) {
  if (engine::Transform* transform = GetTransform()) transform->SetLocalRotation(rotation);
}

void ParticleInstance::SetLocalEuler(const std::vector<std::int32_t>& angles) {
  // Expects exactly three angles, x, y and z; a list of another length changes nothing.
  if (angles.size() != 3) return;
  if (engine::Transform* transform = GetTransform()) {
    transform->SetLocalEulerAngles(engine::Vector3{static_cast<float>(angles[0]), static_cast<float>(angles[1]),
                                                   static_cast<float>(angles[2])});
  }
}

engine::Vector3 ParticleInstance::GetLocalScale() const {
  const engine::Transform* transform = GetTransform();
  return transform == nullptr ? engine::Vector3{1, 1, 1} : transform->GetLocalScale();
}

void ParticleInstance::SetParent(engine::Transform* parent) {
  if (engine::Transform* transform = GetTransform()) transform->SetParent(parent, true);
}

void ParticleInstance::LookAtTarget(const engine::Vector3& point, bool /*unused*/) {
  if (engine::GameObject* effect = effect_.Get()) effect->GetTransform()->LookAt(point);
}

void ParticleInstance::SetSwitcher(ObjectSwitcher* switcher) { switcher_ = switcher; }

void ParticleInstance::Update() {
  const double now = engine::Time::GetTime();
  // Recycling is checked before the switch. If one long frame passes both times, Clear has
  // disarmed the switch by the time it is tested, so a cleared instance does not apply it.
  if (recycleArmed_ && now > recycleTime_) {
    recycleArmed_ = false;
    const engine::Ref<ParticleInstance> self(this);
    if (ParticleManager* manager = manager_.Get()) {
      manager->Recycle(this);
    } else {
      Clear(true);
    }
    // Recycling may have destroyed the instance, and the fields below must not be read then.
    if (!self) return;
  }
  if (switchArmed_ && now > switchTime_) {
    switchArmed_ = false;
    if (ObjectSwitcher* switcher = switcher_.Get()) switcher->Apply();
  }
}

// On an instance already cleared there is no effect to return and no finished callback left to
// run.
void ParticleInstance::OnDestroy() { Clear(true); }

}  // namespace club
