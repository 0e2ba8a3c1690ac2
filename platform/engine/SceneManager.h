#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace engine {

enum class LoadSceneMode {
  Single,    // the new scene replaces every loaded scene (the survivors' scene stays)
  Additive,  // the new scene joins the loaded ones; the active scene stays
};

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
  // -1 for a scene that is not loaded.
  int GetSceneIndex(const Scene* scene) const noexcept;
  // Destroys the scene's objects at once and drops it. The last loaded scene cannot be unloaded;
  // when the active scene goes, the first remaining one becomes active.
  bool UnloadScene(Scene* scene);
  // Destroys every object of every scene, the survivors included (player shutdown).
  void DestroyEverything();

  // What loading a scene by name builds: the builder creates the scene's objects (they go to the
  // scene being loaded, which is active while it runs). Scenes built in code register here;
  // asset-backed scenes register their builders as their bundles load. A second registration of
  // a name replaces the first.
  using SceneBuilder = std::function<void(Scene& scene)>;
  void RegisterSceneBuilder(std::string name, SceneBuilder builder);
  bool HasSceneBuilder(const std::string& name) const;
  // Loads a scene at once. Single: makes the new scene active, then destroys every other loaded
  // scene with its objects (at once, with callbacks), then builds it. Additive: builds it beside
  // the others. Null (logged) for a name without a builder and for a load from inside a load.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Called after each load, guarded, in the order added.
  int AddSceneLoadedHandler(std::function<void(Scene& scene, LoadSceneMode mode)> handler);
  void RemoveSceneLoadedHandler(int id);

 private:
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroyOnLoad_;
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> loadedHandlers_;
  int nextHandlerId_ = 1;
  bool loading_ = false;
};

}  // namespace engine
