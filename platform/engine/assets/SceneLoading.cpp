/*
 * Makes scenes stored in bundles or built-in resources loadable by registering builder functions
 * with the scene manager, and runs a load over several frames. Prepare finds the scene and
 * registers a builder that decodes it only when the manager calls it. SceneLoadOperation first
 * steps through its preparation, calling Prepare once, and then asks the manager to load the scene
 * by the name it got back.
 */
#include "platform/engine/assets/SceneLoading.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Resources.h"

namespace engine {
namespace {
// Cuts at the first dot of the file name: "levels/boss.v2.scene" gives "boss".
std::string SceneNameOf(std::string_view path) {
  const auto slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(file.substr(0, file.find('.')));
}

// Builds the scene's objects from its template roots (live copies under their own names).
void BuildFromRoots(std::vector<std::shared_ptr<GameObject>> roots) {
  // The decoded roots serve only as templates, so each is destroyed once copied, even if its copy
  // failed; the remaining roots are still built.
  for (auto& root : roots) {
    GameObject* copy = Instantiate(root.get());
    if (copy != nullptr) copy->SetName(root->GetName());
    DestroyImmediate(root.get());
  }
}

void RegisterBundleScene(AssetBundle& bundle, const std::string& path) {
  SceneManager* scenes = SceneManager::Current();
  if (scenes == nullptr) return;
  // The builder can outlive the bundle, so it holds the bundle weakly and checks it at build time.
  Ref<AssetBundle> weak(&bundle);
  scenes->RegisterSceneBuilder(SceneNameOf(path), [weak, path](Scene&) {
    if (!weak) {
      Console::LogError("The scene " + path + " cannot be built: its bundle was unloaded");
      return;
    }
    std::string error;
    std::vector<std::shared_ptr<GameObject>> roots;
    if (!weak->DecodeScene(path, roots, &error)) {
      Console::LogError("The scene " + path + " cannot be built: " + error);
      return;
    }
    BuildFromRoots(std::move(roots));
  });
}
}  // namespace

void BundleScenes::Register(AssetBundle& bundle) {
  for (const auto& path : bundle.GetAllScenePaths()) RegisterBundleScene(bundle, path);
}

std::string BundleScenes::Prepare(const std::string& nameOrPath) {
  SceneManager* scenes = SceneManager::Current();
  if (scenes == nullptr) return {};
  // An existing builder wins over bundles and built-in scenes, and the name is returned unchanged.
  if (scenes->HasSceneBuilder(nameOrPath)) return nameOrPath;
  for (AssetBundle* bundle : AssetBundle::GetAllLoadedAssetBundles()) {
    const std::string path = bundle->FindScenePath(nameOrPath);
    if (path.empty()) continue;
    RegisterBundleScene(*bundle, path);
    return SceneNameOf(path);
  }
  // Read here only to learn that the scene exists; the bytes are dropped, and the builder reads
  // the file again by the requested path.
  if (Resources::ReadScene(nameOrPath)) {
    const std::string name = SceneNameOf(nameOrPath);
    scenes->RegisterSceneBuilder(name, [nameOrPath](Scene&) {
      std::string error;
      std::vector<std::shared_ptr<GameObject>> roots;
      if (!Resources::DecodeScene(nameOrPath, roots, &error)) {
        Console::LogError("The built-in scene " + nameOrPath + " cannot be built: " + error);
        return;
      }
      BuildFromRoots(std::move(roots));
    });
    return name;
  }
  return {};
}

// With three preparation frames the progress goes 0.3, 0.6, 0.9 on three different frames, and a
// later call loads the scene. A further call within the same frame changes nothing.
bool SceneLoadOperation::Step() {
  if (!prepared_) {
    const int frame = Time::GetFrameCount();
    if (frame == lastStepFrame_) return false;  // one preparation step a frame
    lastStepFrame_ = frame;
    if (preparedSteps_ == 0) {
      sceneName_ = BundleScenes::Prepare(request_);
      if (sceneName_.empty()) {
        Console::LogError("Scene '" + request_ + "' cannot be loaded: no scene of that name or path is known");
        // True ends the operation; succeeded_ is still false and the name empty.
        return true;
      }
    }
    const int frames = preparationFrames_;
    ++preparedSteps_;
    // The frame count is a shared setting that may be lowered during a load; min keeps the
    // progress from passing 0.9.
    SetProgress(0.9f * static_cast<float>(std::min(preparedSteps_, frames)) / static_cast<float>(frames));
    if (preparedSteps_ < frames) return false;
    prepared_ = true;
    preparedFrame_ = frame;
    return false;
  }
  SceneManager* scenes = SceneManager::Current();
  Scene* scene = scenes != nullptr ? scenes->LoadScene(sceneName_, mode_) : nullptr;
  succeeded_ = scene != nullptr;
  if (!succeeded_) sceneName_.clear();
  return true;
}

bool SceneLoadOperation::IsHeld() const {
  return prepared_ && (!GetAllowSceneActivation() || Time::GetFrameCount() == preparedFrame_);
}

std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& nameOrPath, LoadSceneMode mode) {
  std::shared_ptr<SceneLoadOperation> operation(new SceneLoadOperation(nameOrPath, mode));
  operation->Start();
  return operation;
}

}  // namespace engine
