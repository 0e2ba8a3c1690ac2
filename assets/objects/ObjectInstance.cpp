/*
 * Brings a copy of an object template under a pooled instance object and takes it off again. Init
 * asks the cache for a key; the delivery arrives at OnObjectLoaded, which attaches the copy and
 * fires the loaded callbacks, or marks the instance failed. Clear undoes this, and the auto-remove
 * timer and destruction both lead to it. The placing setters act on the instance's own transform,
 * so they work before the copy arrives, while animation and drawing order need the copy.
 */
#include "assets/objects/ObjectInstance.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "assets/loaders/GuardedCall.h"
#include "assets/objects/ObjectManager.h"
#include "core/scene/SceneObjectUtil.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"

namespace Tessor::Common {

namespace {

using club::ObjectCache;

// A null copy or a cache that is gone makes this do nothing, so callers pass on whatever they
// hold.
void GiveBack(const std::string& key, engine::GameObject* copy) {
  if (copy != nullptr && ObjectCache::IsAlive()) {
    if (ObjectCache* cache = ObjectCache::Instance()) cache->Recycle(key, copy);
  }
}

}  // namespace

void ObjectInstance::SetPostion(const engine::Vector3& position) {
  if (engine::Transform* transform = GetTransform()) transform->SetPosition(position);
}

void ObjectInstance::SetLocalPostion(const engine::Vector3& position) {
  if (engine::Transform* transform = GetTransform()) transform->SetLocalPosition(position);
}

void ObjectInstance::SetScale(float scale) { SetScale(engine::Vector3{scale, scale, scale}); }

void ObjectInstance::SetScale(const engine::Vector3& scale) {
  if (engine::Transform* transform = GetTransform()) transform->SetLocalScale(scale);
}

void ObjectInstance::SetRotation(const engine::Quaternion& rotation) {
  if (engine::Transform* transform = GetTransform()) transform->SetRotation(rotation);
}

void ObjectInstance::SetLocalRotation(const engine::Quaternion& rotation) {
  if (engine::Transform* transform = GetTransform()) transform->SetLocalRotation(rotation);
}

void ObjectInstance::SetParent(engine::Transform* parent) {
  if (engine::Transform* transform = GetTransform()) transform->SetParent(parent, true);
}

// Null once the instance is destroyed, which turns the setters built on it into calls without
// effect.
engine::Transform* ObjectInstance::GetTransform() const {
  return IsDestroyed() ? nullptr : engine::Component::GetTransform();
}

// Turns the copy and leaves the instance object as it is, so a call before the copy arrives is
// lost.
void ObjectInstance::LookAtTarget(const engine::Vector3& point, bool /*unused*/) {
  if (engine::GameObject* copy = object_.Get()) copy->GetTransform()->LookAt(point);
}

void ObjectInstance::SetTarget(const engine::Vector3& /*point*/) {}

void ObjectInstance::layer(std::int32_t value) {
  if (value == layer_) return;
  // Kept as well as applied, because Attach puts a copy that arrives later on this layer.
  layer_ = value;
  club::SceneObjectUtil::SetLayerRecursively(GetGameObject(), value);
}

bool ObjectInstance::SetOrder(std::int32_t order) {
  engine::Renderer* renderer = renderer_.Get();
  if (object_.Get() == nullptr || renderer == nullptr) {
    engine::Console::LogWarning("failed to set order ,because the obj is null::");
    return false;
  }
  renderer->SetSortingOrder(order);
  return true;
}

bool ObjectInstance::PlayAnim(const std::string& name, bool inFixedTime, float speed, float transition) {
  if (name.empty()) return false;
  // Recorded before the animator is checked, so IsPlayOver goes by this name even when the call
  // returns false.
  currentAnimation_ = name;
  engine::Animator* animator = animator_.Get();
  if (animator == nullptr || animator->GetRuntimeAnimatorController() == nullptr) return false;
  if (!animator->HasState(0, name)) return false;
  animator->SetSpeed(speed);
  if (inFixedTime) {
    // The transition length counts in this branch only; the other one changes state with a
    // transition of 0.
    animator->CrossFadeInFixedTime(name, transition, 0);
  } else {
    animator->CrossFade(name, 0, 0);
  }
  return true;
}

bool ObjectInstance::IsPlayOver() const {
  if (currentAnimation_.empty()) return true;
  const engine::Animator* animator = animator_.Get();
  if (animator == nullptr) {
    throw std::logic_error("ObjectInstance.IsPlayOver: '" + currentAnimation_ +
                           "' was played but the instance has no animator (its object has not loaded)");
  }
  const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  // normalizedTime counts passes: for the played state 0.4 gives true, 1.0 and above give false. A
  // looping state, or an animator still in another state, gives false before the time is looked
  // at.
  if (state.loop || !state.IsName(currentAnimation_)) return false;
  return state.normalizedTime < 1.0f;
}

float ObjectInstance::GetAnimationLength() const {
  const engine::Animator* animator = animator_.Get();
  return animator == nullptr ? 0.0f : animator->GetCurrentAnimatorStateInfo(0).length;
}

engine::AnimationClip* ObjectInstance::GetAnimationClipByName(const std::string& name) const {
  const engine::Animator* animator = animator_.Get();
  if (animator == nullptr || animator->GetRuntimeAnimatorController() == nullptr) return nullptr;
  engine::AnimationClip* found = nullptr;
  for (engine::AnimationClip* clip : animator->GetAnimationClips()) {
    if (engine::IsAlive(clip) && clip->GetName() == name) found = clip;
  }
  return found;
}

void ObjectInstance::SetAnimatorEnable(bool enabled) {
  // The flag outlives the call so that Attach can set it on the animators of a copy that is still
  // to come.
  animatorEnabled_ = enabled;
  if (engine::Animator* animator = animator_.Get()) animator->SetEnabled(enabled);
}

bool ObjectInstance::Stop() const {
  const engine::Animator* animator = animator_.Get();
  return animator != nullptr && animator->GetRuntimeAnimatorController() != nullptr;
}

void ObjectInstance::SetAutoRemove(float delay, bool detach) {
  autoRemoveArmed_ = true;
  // The deadline is in game time and polled by Update: set at 10 with a delay of 2.5, it falls due
  // in the first Update after 12.5. A second call replaces the deadline.
  autoRemoveTime_ = engine::Time::GetTime() + delay;
  if (detach) {
    if (engine::Transform* transform = GetTransform()) transform->SetParent(nullptr, true);
  }
}

bool ObjectInstance::AddLoadedCallBack(ObjectLoadedComplete callback) {
  if (!callback) return false;
  OnObjectLoadedComplete.Add(std::move(callback));
  // With a copy already attached the callback runs at once, inside this call; otherwise it waits
  // for OnObjectLoaded.
  FireLoaded();
  return true;
}

void ObjectInstance::FireLoaded() {
  if (object_.Get() == nullptr || OnObjectLoadedComplete.IsEmpty()) return;
  // The handlers are copied out and the list emptied before the first one runs. A callback that
  // adds another then fires just the new one, and none runs twice.
  const std::vector<ObjectLoadedComplete> callbacks = OnObjectLoadedComplete.Handlers();
  OnObjectLoadedComplete.Clear();
  // Each callback runs guarded, so that a failing one neither stops the others nor takes the
  // attached copy away from the instance.
  const engine::Ref<ObjectInstance> self(this);
  for (const ObjectLoadedComplete& callback : callbacks) {
    // A callback may destroy the instance; the remaining ones would receive a dead pointer.
    if (!self) return;
    club::GuardedCall(
        engine::LogType::Warning, [this] { return "object loaded callback of '" + m_ObjectKey + "' failed"; },
        [&] { callback(this); });
  }
}

void ObjectInstance::Init(const std::string& key, std::int32_t layer) {
  if (key.empty()) return;
  // The key must stand before the request goes out, because OnObjectLoaded accepts only a delivery
  // whose key matches it.
  m_ObjectKey = key;
  layer_ = layer;
  engine::GameObject* own = GetGameObject();
  if (!engine::IsAlive(own)) return;
  own->SetName(key);
  const engine::Ref<ObjectInstance> self(this);
  cacheCallback_ = ObjectCache::ObjectLoadedCallback([self](const std::string& loadedKey, engine::GameObject* copy) {
    ObjectInstance* instance = self.Get();
    if (instance == nullptr) {
      // The instance went back to the pool or was destroyed before its copy arrived.
      GiveBack(loadedKey, copy);
      return false;
    }
    return instance->OnObjectLoaded(loadedKey, copy);
  });
  if (!ObjectCache::IsAlive()) {
    // A null delivery takes the normal failure path, so loadFailed() is already true when Init
    // returns.
    OnObjectLoaded(key, nullptr);
    return;
  }
  ObjectCache::Instance()->LoadAsync(key, cacheCallback_);
}

bool ObjectInstance::OnObjectLoaded(const std::string& key, engine::GameObject* copy) {
  engine::GameObject* own = GetGameObject();
  // The key check catches a reused instance: asked for "a", cleared, then started with "b", it
  // turns the late "a" away, and the copy goes back under "a".
  if (IsDestroyed() || key.empty() || key != m_ObjectKey || !engine::IsAlive(own) || !own->ActiveSelf()) {
    GiveBack(key, copy);
    return false;
  }
  // Set for a failed load too: it says that the request was answered, and failed_ says how.
  loaded_ = true;
  if (!engine::IsAlive(copy)) {
    failed_ = true;
    if (ObjectManager* manager = manager_.Get()) manager->MarkFailed(this);
    return false;
  }
  Attach(copy);
  FireLoaded();
  return true;
}

void ObjectInstance::Attach(engine::GameObject* copy) {
  object_ = copy;
  engine::Transform* transform = copy->GetTransform();
  // Parent first, then the local values, so that the copy sits exactly on the instance whatever
  // its transform was in the cache.
  transform->SetParent(GetTransform(), false);
  transform->SetLocalPosition(engine::Vector3{0, 0, 0});
  transform->SetLocalScale(engine::Vector3{1, 1, 1});
  transform->SetLocalRotation(engine::Quaternion::Identity());
  club::SceneObjectUtil::SetLayerRecursively(copy, layer_);
  animator_ = copy->GetComponentInChildren<engine::Animator>(true);
  for (engine::Animator* animator : copy->GetComponentsInChildren<engine::Animator>(true)) {
    animator->SetEnabled(animatorEnabled_);
  }
  // Looks at the copy's top object alone, unlike the animator search, so SetOrder refuses a copy
  // whose renderer sits on a child.
  renderer_ = copy->GetComponent<engine::Renderer>();
}

// The order matters: Unregister chooses its list by failed_, and GiveBack needs the key and the
// copy, so both run before the fields are reset. With returnObject false the copy stays a child of
// the instance object and shares its fate.
void ObjectInstance::Clear(bool returnObject) {
  autoRemoveArmed_ = false;
  autoRemoveTime_ = 0;
  // After the cache's release at quit nothing can go back to it.
  if (!ObjectCache::IsAlive()) return;
  OnObjectLoadedComplete.Clear();
  if (ObjectManager* manager = manager_.Get()) manager->Unregister(this);
  if (returnObject) GiveBack(m_ObjectKey, object_.Get());
  object_.Reset();
  loaded_ = false;
  m_ObjectKey.clear();
  layer_ = 0;
  failed_ = false;
  cacheCallback_ = nullptr;
  renderer_.Reset();
  animator_.Reset();
  currentAnimation_.clear();
}

void ObjectInstance::Update() {
  if (!autoRemoveArmed_ || engine::Time::GetTime() <= autoRemoveTime_) return;
  autoRemoveArmed_ = false;
  if (ObjectManager* manager = manager_.Get()) {
    manager->AddCache(this);
  } else {
    Clear(true);
  }
}

// After ClearInstance the copy reference is already empty, so this second Clear hands nothing to
// the cache.
void ObjectInstance::OnDestroy() { Clear(true); }

}  // namespace Tessor::Common
