#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {

// The loaded scenes: the active scene receives new objects; the scene that survives scene
// changes holds what DontDestroyOnLoad moved there. A player starts with one empty active scene.
class SceneManager {
 public:
  static constexpr const char* kDontDestroyOnLoadName = "DontDestroyOnLoad";

  explicit SceneManager(std::string firstSceneName);
  ~SceneManager();

  // The current player's scenes (null without a player).
  static SceneManager* Current();

  Scene* CreateScene(std::string name);
  Scene* GetActiveScene() const noexcept { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetDontDestroyOnLoadScene() const noexcept { return dontDestroyOnLoad_.get(); }
  // Loaded scenes, without the survivors' scene.
  std::size_t GetSceneCount() const noexcept { return scenes_.size(); }
  Scene* GetSceneAt(std::size_t index) const noexcept;
  Scene* GetSceneByName(const std::string& name) const noexcept;
  // Destroys the scene's objects at once and drops it. The last loaded scene cannot be unloaded;
  // when the active scene goes, the first remaining one becomes active.
  bool UnloadScene(Scene* scene);
  // Destroys every object of every scene, the survivors included (player shutdown).
  void DestroyEverything();

 private:
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroyOnLoad_;
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
};

}  // namespace engine
