/*
 * Owns the loaded scenes, tracks which one is active and builds new ones from builders registered
 * by name. LoadScene needs a registered builder; it creates the scene, empties the others in
 * Single mode, runs the builder and then tells the loaded handlers. Destroying objects runs
 * callbacks that can come back into this class, so lists are copied or searched again around such
 * calls. The survivors' scene is held apart from the list.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/Guard.h"
#include "platform/engine/World.h"

namespace engine {

SceneManager::SceneManager(std::string firstSceneName) {
  // Being outside scenes_, this scene cannot be found by index or name, made active or unloaded
  // through the methods below.
  dontDestroyOnLoad_ = std::make_unique<Scene>(-1, kDontDestroyOnLoadName);
  active_ = CreateScene(std::move(firstSceneName));
}

SceneManager::~SceneManager() = default;

SceneManager* SceneManager::Current() {
  detail::World* world = detail::World::Current();
  return world != nullptr ? &world->scenes : nullptr;
}

Scene* SceneManager::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(nextHandle_++, std::move(name)));
  return scenes_.back().get();
}

bool SceneManager::SetActiveScene(Scene* scene) {
  // Only addresses are compared, so a pointer that is null or not in the list is refused without
  // being read.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& own) { return own.get() == scene; });
  if (it == scenes_.end()) return false;
  active_ = scene;
  return true;
}

Scene* SceneManager::GetSceneAt(std::size_t index) const noexcept {
  return index < scenes_.size() ? scenes_[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const noexcept {
  // Names need not be unique; the earliest created scene of that name still loaded wins.
  for (const auto& scene : scenes_) {
    if (scene->GetName() == name) return scene.get();
  }
  return nullptr;
}

bool SceneManager::UnloadScene(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& own) { return own.get() == scene; });
  if (it == scenes_.end()) return false;
  if (scenes_.size() == 1) {
    Console::LogError("Cannot unload the last loaded scene '" + scene->GetName() + "'");
    return false;
  }
  scene->DestroyAllRoots();
  // Callbacks may have changed the list.
  it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& own) { return own.get() == scene; });
  if (it == scenes_.end()) return true;
  // Holds the scene until the function returns, so that it is destroyed only after the list and
  // active_ no longer refer to it.
  std::unique_ptr<Scene> gone = std::move(*it);
  scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.front().get();
  return true;
}

void SceneManager::DestroyEverything() {
  for (const auto& scene : scenes_) scene->DestroyAllRoots();
  dontDestroyOnLoad_->DestroyAllRoots();
  // Objects created by OnDestroy calls meanwhile go too.
  for (const auto& scene : scenes_) scene->DestroyAllRoots();
}

void SceneManager::RegisterSceneBuilder(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its earlier builder.
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasSceneBuilder(const std::string& name) const {
  return builders_.count(name) != 0;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto found = builders_.find(name);
  // An empty function counts as unknown, since calling it would throw std::bad_function_call.
  if (found == builders_.end() || !found->second) {
    Console::LogError("Scene '" + name + "' cannot be loaded: no scene of that name is known");
    return nullptr;
  }
  // The flag stays set until this function returns, so a load started by an OnDestroy callback,
  // the builder or a loaded handler is refused.
  if (loading_) {
    Console::LogError("Scene '" + name + "' cannot be loaded from inside another scene load");
    return nullptr;
  }
  loading_ = true;
  // Clears the flag on every way out, including an exception.
  struct LoadEnd {
    bool& flag;
    ~LoadEnd() { flag = false; }
  } loadEnd{loading_};
  // A copy: the builder may register builders itself.
  const SceneBuilder builder = found->second;
  Scene* scene = CreateScene(name);
  Scene* previousActive = active_;
  active_ = scene;
  if (mode == LoadSceneMode::Single) {
    // Gathered first because callbacks may create scenes, and growing scenes_ during a loop over
    // it would invalidate the iterators.
    std::vector<Scene*> others;
    for (const auto& own : scenes_) {
      if (own.get() != scene) others.push_back(own.get());
    }
    for (Scene* other : others) {
      // Callbacks may put new roots into the scene being emptied; a few rounds take those too.
      for (int round = 0; round < 8 && other->GetRootCount() > 0; ++round) other->DestroyAllRoots();
    }
    // Objects that OnDestroy calls created meanwhile went to the new, active scene.
    std::erase_if(scenes_, [scene](const auto& own) { return own.get() != scene; });
  }
  Guarded(nullptr, [&] { builder(*scene); });
  // The new scene was active only while it was being built. The index lookup compares addresses,
  // so it also works when the builder has unloaded the earlier scene, in which case the new one
  // stays active.
  if (mode == LoadSceneMode::Additive && GetSceneIndex(previousActive) >= 0) active_ = previousActive;
  // Handlers may add or remove handlers. With the copy, one added now waits for the next load, and
  // one removed now is still called this time.
  const auto handlers = loadedHandlers_;
  for (const auto& [id, handler] : handlers) {
    if (handler) Guarded(nullptr, [&] { handler(*scene, mode); });
  }
  return scene;
}

int SceneManager::AddSceneLoadedHandler(std::function<void(Scene& scene, LoadSceneMode mode)> handler) {
  // Ids are handed out by a counter and not by position, so removing one handler leaves the other
  // ids valid.
  const int id = nextHandlerId_++;
  loadedHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveSceneLoadedHandler(int id) {
  std::erase_if(loadedHandlers_, [id](const auto& entry) { return entry.first == id; });
}

int SceneManager::GetSceneIndex(const Scene* scene) const noexcept {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].get() == scene) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
