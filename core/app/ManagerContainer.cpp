/*
 * Keeps managers in a map from name to entry, where an entry either shares ownership of a plain
 * manager or wrapper, or watches a component that the scene graph owns. Adding checks the name,
 * registers the entry and then awaits the manager's start-up. Removal and full shutdown take
 * entries out of the map before calling into the managers, so code run by a shutdown can use the
 * container without disturbing the work in progress.
 */
#include "core/app/ManagerContainer.h"

#include <exception>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace club {

namespace {

// Depth-first, parent before children. An inactive object hides its whole subtree, even children
// that are active themselves.
engine::GameObject* FindActiveByName(engine::GameObject* object, const std::string& name) {
  if (object == nullptr || !object->ActiveSelf()) return nullptr;
  if (object->GetName() == name) return object;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
    if (engine::GameObject* found = FindActiveByName(object->GetChild(i), name)) return found;
  }
  return nullptr;
}

engine::GameObject* FindInLoadedScenes(const std::string& name) {
  engine::SceneManager* scenes = engine::SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  std::vector<const engine::Scene*> all;
  for (std::size_t i = 0; i < scenes->GetSceneCount(); ++i) all.push_back(scenes->GetSceneAt(i));
  // The persistent scene is added apart from the counted ones, because an earlier root object
  // would have been moved there. It comes last, so a match in an ordinary scene wins.
  all.push_back(scenes->GetDontDestroyOnLoadScene());
  for (const engine::Scene* scene : all) {
    if (scene == nullptr) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      if (engine::GameObject* found = FindActiveByName(root, name)) return found;
    }
  }
  return nullptr;
}

}  // namespace

ManagerContainer::ManagerContainer() {
  engine::GameObject* root = FindInLoadedScenes(RootName);
  if (root == nullptr) root = engine::GameObject::Create(RootName);
  engine::DontDestroyOnLoad(root);
  root_ = root;
}

engine::Task ManagerContainer::StartUp() {
  co_return;
}

// The name is taken by value because the task can outlive the caller's string. A duplicate name
// leaves the first manager in place and does not start the new one.
engine::Task ManagerContainer::AddManager(std::string name, std::shared_ptr<IManager> manager) {
  if (IsRegistered(name)) {
    engine::Console::LogError("Already has manager named:" + name);
    co_return;
  }
  if (manager == nullptr) {
    engine::Console::LogError("ManagerContainer: no manager given for " + name);
    co_return;
  }
  // Taken before the pointer is moved into the entry, as it is still needed for the start-up call.
  IManager* raw = manager.get();
  Register(name, Entry{raw, std::move(manager), {}});
  co_await raw->StartUp();
}

engine::Task ManagerContainer::AddManager(std::string name, IManager* component) {
  if (IsRegistered(name)) {
    engine::Console::LogError("Already has manager named:" + name);
    co_return;
  }
  // IManager and Component are unrelated bases, so this casts across the object. A null argument
  // or a manager that is no component gives null and ends in the error below.
  auto* asComponent = dynamic_cast<engine::Component*>(component);
  if (!engine::IsAlive(asComponent)) {
    engine::Console::LogError("ManagerContainer: the manager component for " + name + " is missing");
    co_return;
  }
  // With no owned pointer, the reference is what later shows whether the component still lives.
  Register(name, Entry{component, nullptr, engine::Ref<engine::Component>(asComponent)});
  co_await component->StartUp();
}

IManager* ManagerContainer::GetManager(const std::string& name) const {
  const auto found = managers_.find(name);
  if (found == managers_.end()) {
    engine::Console::LogError("GetManager Failed,Manager not Add or StartUp yet : " + name);
    return nullptr;
  }
  const Entry& entry = found->second;
  // A manager component destroyed from outside is gone: its memory is not ours to touch.
  if (entry.owned == nullptr && !entry.component) return nullptr;
  return entry.manager;
}

// Checking first keeps a missing name out of the error log, which GetManager would write to.
engine::Component* ManagerContainer::FindManagerComponent(const std::string& name) const {
  if (!IsRegistered(name)) return nullptr;
  return GetManager<engine::Component>(name);
}

void ManagerContainer::DestroyManager(IManager& manager) {
  manager.Shutdown();
  DestroyComponentOf(manager);
}

// A manager that is neither a component nor a wrapper matches no branch; its memory goes with the
// last shared pointer to it.
void ManagerContainer::DestroyComponentOf(IManager& manager) {
  if (auto* component = dynamic_cast<engine::Component*>(&manager)) {
    engine::Destroy(component);
  } else if (auto* wrapper = dynamic_cast<ManagerWrapperBase*>(&manager)) {
    if (engine::Component* wrapped = wrapper->GetComponent()) engine::Destroy(wrapped);
  }
}

// The liveness test must come before the manager pointer is followed, because that pointer dangles
// once a component has been destroyed elsewhere.
void ManagerContainer::DestroyEntry(const Entry& entry) {
  if (entry.owned == nullptr && !entry.component) return;  // destroyed from outside already
  DestroyManager(*entry.manager);
}

bool ManagerContainer::RemoveManager(const std::string& name, bool destroy) {
  const auto found = managers_.find(name);
  if (found == managers_.end()) return false;
  // Taken out of the map first, so that a shutdown that looks itself up finds nothing.
  Entry entry = std::move(found->second);
  managers_.erase(found);
  // Without destroy, no shutdown runs, but the container's share of an owned manager still ends
  // when the local entry goes.
  if (destroy) DestroyEntry(entry);
  return true;
}

// Works on a local copy of the registry, in ascending name order rather than the order of adding.
// A manager registered during a shutdown lands in the emptied map and is not shut down by this
// pass.
void ManagerContainer::ShutdownAll() {
  std::map<std::string, Entry> managers = std::move(managers_);
  // A moved-from map has an unspecified state, so it is emptied explicitly.
  managers_.clear();
  for (const auto& [name, entry] : managers) {
    try {
      DestroyEntry(entry);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
      engine::Console::LogError("ManagerContainer.ShutdownAll: shutdown of " + name + " failed; going on");
      // It leaves the registry all the same, so its component must not stay behind.
      DestroyComponentOf(*entry.manager);
    }
  }
}

// StartUp is virtual, so a derived container's own sequence runs here, after the old managers have
// left the map and their names are free again.
engine::Task ManagerContainer::ShutdownAllAsync() {
  ShutdownAll();
  co_await StartUp();
}

}  // namespace club
