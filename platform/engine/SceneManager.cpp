#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/World.h"

namespace engine {

SceneManager::SceneManager(std::string firstSceneName) {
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
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& own) { return own.get() == scene; });
  if (it == scenes_.end()) return false;
  active_ = scene;
  return true;
}

Scene* SceneManager::GetSceneAt(std::size_t index) const noexcept {
  return index < scenes_.size() ? scenes_[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const noexcept {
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

}  // namespace engine
