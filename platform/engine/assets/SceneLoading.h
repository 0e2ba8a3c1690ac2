#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/SceneManager.h"
#include "platform/engine/assets/AsyncOperation.h"

namespace engine {

class AssetBundle;

// Loading a scene asynchronously: the first steps (one a frame, from the frame after the start)
// prepare the scene and the progress rises to 0.9; while the activation is held back (SetAllowSceneActivation(false))
// it stays there; activation comes at the earliest one frame later and completes the operation.
// A scene that cannot be found completes at once without a scene (logged).
class SceneLoadOperation : public AsyncOperation {
 public:
  // Frames the preparation takes, the progress rising in equal steps to 0.9 (1 by default; a test
  // or launch setting, so that a loading screen's count can be seen).
  static void SetPreparationFrames(int frames) noexcept { preparationFrames_ = frames < 1 ? 1 : frames; }
  static int GetPreparationFrames() noexcept { return preparationFrames_; }

  // The loaded scene's name ("" until loaded, or when the load failed).
  const std::string& GetSceneName() const noexcept { return sceneName_; }
  bool Succeeded() const noexcept { return succeeded_; }

 private:
  friend std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string&, LoadSceneMode);
  SceneLoadOperation(std::string name, LoadSceneMode mode) : request_(std::move(name)), mode_(mode) {}
  bool Step() override;
  bool IsHeld() const override;

  std::string request_;
  LoadSceneMode mode_;
  std::string sceneName_;
  bool prepared_ = false;
  bool succeeded_ = false;
  int preparedFrame_ = -1;
  int preparedSteps_ = 0;
  int lastStepFrame_ = -1;
  static inline int preparationFrames_ = 1;
};

// By scene name or path: code-built scenes (registered builders), scenes of loaded bundles and
// built-in scenes, in that order.
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

// Scenes that come from assets become known to the current player's scene manager under their
// scene name (the file name without extension).
class BundleScenes {
 public:
  // Registers a builder for every scene of the bundle (a player must be running; else nothing).
  static void Register(AssetBundle& bundle);
  // Makes sure a builder exists for the scene; returns the scene name to load, "" when unknown.
  static std::string Prepare(const std::string& nameOrPath);
};

}  // namespace engine
