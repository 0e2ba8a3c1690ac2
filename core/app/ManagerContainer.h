#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "core/app/IManager.h"
#include "core/app/ManagerWrapper.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace club {

// The registry of the app's managers by name. It lives on one persistent scene object, "GameManager",
// to which it adds the manager components. Each add is a step-wise task whose first step registers
// the manager (so it can be looked up while its start-up runs) and then runs the start-up. Main
// thread only.
class ManagerContainer {
 public:
  static constexpr const char* RootName = "GameManager";

  // Uses the scene object "GameManager" when one exists, else makes it; it survives scene changes.
  ManagerContainer();
  virtual ~ManagerContainer() = default;
  ManagerContainer(const ManagerContainer&) = delete;
  ManagerContainer& operator=(const ManagerContainer&) = delete;

  engine::GameObject* Root() const { return root_.Get(); }

  // The start-up sequence; the base one ends at once.
  virtual engine::Task StartUp();

  // A ready-made manager (a plain object or a wrapper), owned by the container from now on.
  engine::Task AddManager(std::string name, std::shared_ptr<IManager> manager);
  // A manager component that is already on a scene object (the scene graph owns it).
  engine::Task AddManager(std::string name, IManager* component);

  // Adds a new T component to the root, registers it and runs its start-up.
  template <class T>
  engine::Task AddManager(std::string name) {
    static_assert(std::is_base_of_v<IManager, T> && std::is_base_of_v<engine::Component, T>);
    if (IsRegistered(name)) {
      engine::Console::LogError("Aready has manager:" + name);
      co_return;
    }
    T* component = AddToRoot<T>();
    if (component == nullptr) co_return;
    Register(name, Entry{component, nullptr, engine::Ref<engine::Component>(component)});
    co_await static_cast<IManager*>(component)->StartUp();
  }

  // Attaches `component` (when it is a T) or a new T component on the root to the wrapper,
  // registers the wrapper and runs the wrapper's start-up.
  template <class T>
  engine::Task AddManager(std::string name, std::shared_ptr<ManagerWrapper> wrapper,
                          engine::Ref<engine::Component> component) {
    if (!AttachWrapped<T>(name, wrapper.get(), component.Get())) co_return;
    Register(name, Entry{wrapper.get(), wrapper, {}});
    co_await wrapper->StartUp();
  }

  // As above, starting the wrapper at once.
  template <class T>
  void AddManagerSync(const std::string& name, std::shared_ptr<SyncManagerWrapper> wrapper,
                      engine::Component* component = nullptr) {
    if (!AttachWrapped<T>(name, wrapper.get(), component)) return;
    Register(name, Entry{wrapper.get(), wrapper, {}});
    wrapper->StartUpSync();
  }

  // Null (logged) when nothing is registered under the name.
  IManager* GetManager(const std::string& name) const;
  // The registered component, or the wrapper's component, when it is a T.
  template <class T>
  T* GetManager(const std::string& name) const {
    IManager* manager = GetManager(name);
    if (manager == nullptr) return nullptr;
    if (auto* component = dynamic_cast<engine::Component*>(manager)) return dynamic_cast<T*>(component);
    if (auto* wrapper = dynamic_cast<ManagerWrapperBase*>(manager)) {
      return dynamic_cast<T*>(wrapper->GetComponent());
    }
    throw std::runtime_error("Not valid manager found." + name);
  }

  // The component registered under the name, or null; nothing is logged for a missing name.
  engine::Component* FindManagerComponent(const std::string& name) const;
  // GetManager<T>, remembered while the manager lives: once found, later calls neither look up
  // nor log, even after the name is removed, until the manager is destroyed.
  template <class T>
  T* CachedManager(const std::string& name) {
    engine::Ref<engine::Component>& cache = cached_[name];
    if (T* hit = dynamic_cast<T*>(cache.Get())) return hit;
    T* found = GetManager<T>(name);
    cache = found;
    return found;
  }

  bool IsRegistered(const std::string& name) const { return managers_.contains(name); }
  std::size_t Count() const { return managers_.size(); }

  // False until the start-up sequence has registered every manager; never reset.
  bool IsStarted() const { return started_; }
  void MarkStarted() { started_ = true; }

  // True when the name was registered; with destroy, the manager is shut down and destroyed first.
  bool RemoveManager(const std::string& name, bool destroy);
  // Shutdown, then the end-of-frame destruction of its component (its own, or its wrapper's).
  static void DestroyManager(IManager& manager);
  // Every registered manager; a failing shutdown is logged and the others still go. Empties the map.
  void ShutdownAll();
  // ShutdownAll, then StartUp to its end (for the app facade: a restart).
  engine::Task ShutdownAllAsync();

 private:
  struct Entry {
    IManager* manager = nullptr;
    std::shared_ptr<IManager> owned;           // wrappers and plain managers
    engine::Ref<engine::Component> component;  // managers that are components themselves
  };

  template <class T>
  T* AddToRoot() {
    engine::GameObject* root = root_.Get();
    if (root == nullptr) {
      engine::Console::LogError("ManagerContainer: the scene object \"GameManager\" is gone");
      return nullptr;
    }
    return root->AddComponent<T>();
  }

  template <class T>
  bool AttachWrapped(const std::string& name, ManagerWrapperBase* wrapper, engine::Component* component) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    if (IsRegistered(name)) {
      engine::Console::LogError("Aready has manager:" + name);
      return false;
    }
    if (wrapper == nullptr) {
      engine::Console::LogError("ManagerContainer: no wrapper given for " + name);
      return false;
    }
    if (wrapper->HasAttachedComponent()) {
      engine::Console::LogError("wrapper already attach component");
      return false;
    }
    T* typed = dynamic_cast<T*>(component);
    if (!engine::IsAlive(typed)) typed = AddToRoot<T>();
    if (typed == nullptr) return false;
    wrapper->SetComponent(typed);
    return true;
  }

  void Register(const std::string& name, Entry entry) { managers_.emplace(name, std::move(entry)); }
  static void DestroyEntry(const Entry& entry);
  static void DestroyComponentOf(IManager& manager);

  std::map<std::string, Entry> managers_;
  std::map<std::string, engine::Ref<engine::Component>> cached_;
  engine::Ref<engine::GameObject> root_;
  bool started_ = false;
};

}  // namespace club
