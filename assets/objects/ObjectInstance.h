#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "assets/caches/ObjectCache.h"
#include "platform/bridge/Callback.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/Renderer.h"
#include "core/containers/HandlerList.h"

namespace Tessor::Common {

class ObjectManager;

enum class ObjectType : std::int32_t { Unknown = 0, Monster = 1, DragonCaveModel = 2, CityDragonModel = 3, Other = 4 };

// One object handed out by the object manager: a pooled object that receives a copy of an object
// template from the object cache as its child. Scripts place it, play named animator states on the
// copy, set its drawing order and learn of the arrival through loaded callbacks; it gives itself
// back after a delay when asked. A cache that delivers nothing marks it failed. Main thread only.
class ObjectInstance : public engine::MonoBehaviour {
 public:
  // The loaded callback made from script functions; it receives the instance.
  struct ObjectLoadedComplete : bridge::Callback<void(ObjectInstance*)> {
    using Callback::Callback;
  };

  ObjectInstance() = default;
  // The pool's template is idle: a copy starts idle too.
  ObjectInstance(const ObjectInstance& other) : engine::MonoBehaviour(other) {}

  // Fired once, in the order added, when the copy is attached.
  club::HandlerList<ObjectLoadedComplete> OnObjectLoadedComplete;
  // The object key, "" while idle.
  std::string m_ObjectKey;
  ObjectType objectType = ObjectType::Unknown;

  void SetPostion(const engine::Vector3& position);
  void SetLocalPostion(const engine::Vector3& position);
  void SetScale(float scale);
  void SetScale(const engine::Vector3& scale);
  void SetRotation(const engine::Quaternion& rotation);
  void SetLocalRotation(const engine::Quaternion& rotation);
  void SetParent(engine::Transform* parent);
  engine::Transform* GetTransform() const;
  void LookAtTarget(const engine::Vector3& point, bool unused);
  void SetTarget(const engine::Vector3& point);
  // The layer setter: a new layer goes to the instance object and everything below it.
  void layer(std::int32_t value);
  std::int32_t Layer() const noexcept { return layer_; }

  // False with the warning "failed to set order ,because the obj is null::" without a copy or
  // renderer.
  bool SetOrder(std::int32_t order);
  bool PlayAnim(const std::string& name, bool inFixedTime = false, float speed = 1.0f, float transition = 0.2f);
  // True while the last played state runs its one pass; throws std::logic_error when a state was
  // played and there is no animator to ask.
  bool IsPlayOver() const;
  float GetAnimationLength() const;
  // The last clip of that name in the animator's controller.
  engine::AnimationClip* GetAnimationClipByName(const std::string& name) const;
  engine::Animator* GetAnimatorCom() const noexcept { return animator_.Get(); }
  // The T on the animator's object, added when absent; null without an animator.
  template <class T>
  T* GetAnimatorComponent() {
    engine::Animator* animator = animator_.Get();
    return animator == nullptr ? nullptr : animator->GetGameObject()->GetOrAddComponent<T>();
  }
  void SetAnimatorEnable(bool enabled);
  bool Stop() const;
  void SetAutoRemove(float delay, bool detach);
  bool AddLoadedCallBack(ObjectLoadedComplete callback);
  void FireLoaded();

  void Init(const std::string& key, std::int32_t layer);
  // The object cache's delivery: true when the copy was attached. A copy the instance no longer
  // wants goes straight back to the cache.
  bool OnObjectLoaded(const std::string& key, engine::GameObject* copy);
  void Clear(bool returnObject);

  // Script properties.
  engine::Transform* rootTran() const { return GetTransform(); }
  bool loadFailed() const noexcept { return failed_; }
  bool empty() const noexcept { return failed_; }
  engine::GameObject* ObjectObj() const noexcept { return object_.Get(); }

  bool IsLoaded() const noexcept { return loaded_; }
  bool IsAutoRemoveArmed() const noexcept { return autoRemoveArmed_; }
  const std::string& CurrentAnimationName() const noexcept { return currentAnimation_; }
  engine::Renderer* GetRendererCom() const noexcept { return renderer_.Get(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Update() override;
  // Destroying the instance object clears it and gives its copy back.
  void OnDestroy() override;

 private:
  friend class ObjectManager;

  void Attach(engine::GameObject* copy);

  engine::Ref<ObjectManager> manager_;
  std::int32_t layer_ = 0;
  bool autoRemoveArmed_ = false;
  double autoRemoveTime_ = 0;
  engine::Ref<engine::GameObject> object_;
  bool loaded_ = false;
  bool failed_ = false;
  engine::Ref<engine::Animator> animator_;
  std::string currentAnimation_;
  engine::Ref<engine::Renderer> renderer_;
  bool animatorEnabled_ = true;
  club::ObjectCache::ObjectLoadedCallback cacheCallback_;
};

}  // namespace Tessor::Common
