#pragma once

#include <functional>
#include <string>

#include "core/app/TypeNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace TessorEngine::Utility {

// The single-instance base of managers that are components of scene objects: T derives from
// MonoBehaviourSingle<T>. The instance is made on first use (on a scene object "!_T" that survives
// scene changes) or adopted when a T component is created. Releasing the singleton (Release,
// ReleaseSingle, or the destruction of the instance component) is final for the process: from then
// on Instance gives null and logs. Main thread only.
//
// Subclasses set up in OnInit and tear down in OnRelease. OnRelease may run twice (the instance is
// destroyed, then Release is called on it), so it must be safe to repeat.
template <class T>
class MonoBehaviourSingle : public engine::MonoBehaviour {
 public:
  static T* Instance() {
    if (released_) {
      engine::Console::LogError("SingletonMonoBehaviour<" + club::SimpleTypeName(typeid(T)) +
                                "> is Released.");
      return nullptr;
    }
    if (!instance_) Adopt(FindInScenes());
    if (!instance_) {
      engine::GameObject* object = engine::GameObject::Create("!_" + club::SimpleTypeName(typeid(T)));
      // Awake adopts the component and runs OnInit inside AddComponent.
      T* component = object->AddComponent<T>();
      if (!instance_) Adopt(component);
      if (engine::Application::IsPlaying()) engine::DontDestroyOnLoad(object);
    }
    return instance_.Get();
  }
  static T* GetInstance() { return Instance(); }

  static bool HasInstance() { return static_cast<bool>(instance_); }
  static bool IsReleased() { return released_; }
  static bool IsAlive() { return !released_; }

  // Makes (or fetches) the instance and hands it to the callback.
  static T* Create(const std::function<void(T*)>& callback = {}) {
    if (HasInstance()) {
      engine::Console::LogError(club::FullTypeName(typeid(T)) + " is Init before Create");
    }
    T* instance = Instance();
    if (instance != nullptr && callback) callback(instance);
    return Instance();
  }

  // Releases the singleton of T: this component's OnRelease, then the type is released and the
  // registered instance component (whichever component this is called on) is destroyed at once.
  void Release() {
    OnRelease();
    released_ = true;
    if (T* instance = instance_.Get()) {
      instance_.Reset();
      registered_ = nullptr;
      engine::DestroyImmediate(instance);
    }
  }
  static void ReleaseSingle() {
    if (T* instance = instance_.Get()) instance->Release();
  }
  // The release at quit: a live instance (or a component of T waiting in a scene) is released as by
  // Release; a type never created is only marked released, so that nothing is set up at quit and
  // later reads give null. An already released type is left as it is.
  static void ReleaseExisting() {
    if (released_) return;
    if (!instance_) Adopt(FindInScenes());
    if (T* instance = instance_.Get()) {
      instance->Release();
      return;
    }
    released_ = true;
  }

  // Script-visible checks of the single-instance state.
  static std::string a() {
    if (instance_) {
      instance_.Reset();
      registered_ = nullptr;
    }
    return "check";
  }
  static std::string b() { return "check"; }
  static std::string c() { return HasInstance() ? "" : "check"; }
  static std::string d() {
    released_ = true;
    return HasInstance() ? "check" : "";
  }
  static std::string e() { return "check"; }

  // Tests run many cases in one process; the released state is otherwise final.
  static void ResetForTests() {
    released_ = false;
    instance_.Reset();
    registered_ = nullptr;
  }

 protected:
  virtual void OnInit() {}
  virtual void OnRelease() {}
  // True for the component registered as the instance (also inside OnInit and OnRelease).
  bool IsRegisteredInstance() const { return registered_ == this; }

  // The engine's creation and destruction callbacks; subclasses use OnInit and OnRelease.
  void Awake() final {
    if (!instance_ && !released_) Adopt(static_cast<T*>(this));
    OnInit();
  }
  void OnDestroy() final {
    // Only the registered instance releases the type: a second component of T that goes away
    // leaves the singleton alive.
    if (registered_ == this && !released_) {
      OnRelease();
      released_ = true;
    }
  }

 private:
  static void Adopt(T* component) {
    instance_ = component;
    registered_ = component;
  }
  static T* FindInScenes() {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (scenes == nullptr) return nullptr;
    auto search = [](const engine::Scene* scene) -> T* {
      if (scene == nullptr) return nullptr;
      for (engine::GameObject* root : scene->GetRootGameObjects()) {
        if (T* found = root->GetComponentInChildren<T>()) return found;
      }
      return nullptr;
    };
    for (std::size_t i = 0; i < scenes->GetSceneCount(); ++i) {
      if (T* found = search(scenes->GetSceneAt(i))) return found;
    }
    return search(scenes->GetDontDestroyOnLoadScene());
  }

  static inline engine::Ref<T> instance_;
  // Identity of the registered instance, also while it is being destroyed (the Ref reads null then).
  static inline const MonoBehaviourSingle* registered_ = nullptr;
  static inline bool released_ = false;
};

}  // namespace TessorEngine::Utility
