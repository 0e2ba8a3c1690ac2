#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/AsyncOperation.h"

namespace club {

class LoaderGroup;

// Switches scenes through the asset facade and serves the block ("obs") data of a scene, read from
// a file in local mode or from a block bundle through the loader manager. It keeps a progress over
// four weighted stages. Single instance, kept across scenes; main thread only.
class SceneLoader : public TessorEngine::Utility::MonoBehaviourSingle<SceneLoader> {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using LoadedCallback =
      std::function<void(const std::string& loadName, bool success, const std::vector<std::any>& args)>;
  // The bytes are null when the block could not be read.
  using BlockLoadedCallback =
      std::function<void(const std::string& blockName, const Bytes* bytes, bool reload)>;

  // Starts the scene load task; the callback (optional) gets the name, whether the scene was
  // reached, and the arguments.
  void LoadScene(const std::string& sceneName, LoadedCallback callback, std::vector<std::any> args);
  // Calls back with the block's bytes: at once when the block is held (reload false), else after
  // reading it. Each callback gets the name it asked for and that block's own bytes.
  void LoadBlock(const std::string& blockName, BlockLoadedCallback callback);

  bool IsLoading() const noexcept { return loading_; }
  bool IsSceneReady(const std::string& sceneName) const { return !loading_ && sceneName == currentScene_; }
  // Stage 1 and 2 at weight 0.2, stages 3 and 4 at 0.3.
  float Progress() const;
  float Stage1Progress() const { return StageProgress(stage1Done_, stage1_.get()); }
  float Stage2Progress() const { return StageProgress(stage2Done_, stage2_.get()); }
  float Stage3Progress() const { return StageProgress(stage3Done_, stage3_.get()); }
  float Stage4Progress() const;

  // Unloads what nothing uses (as the stage 2 operation), then marks stage 2 complete.
  engine::Task ReleaseUnusedAssets();

  const std::string& CurrentScene() const noexcept { return currentScene_; }
  const std::string& CurrentBlock() const noexcept { return currentBlock_; }
  // The group that feeds stage 4 (nothing sets it yet; tests may).
  void SetLoaderGroup(std::shared_ptr<LoaderGroup> group) { group_ = std::move(group); }
  const std::shared_ptr<LoaderGroup>& GetLoaderGroup() const noexcept { return group_; }

  // Where block bytes come from: "conf/scene/obs/<name>.obs" (local mode) and
  // "block/<lower-cased name>_obs.bundle".
  static std::string BlockFilePath(const std::string& blockName);
  static std::string BlockBundlePath(const std::string& blockName);

 private:
  static float StageProgress(bool done, const engine::AsyncOperation* operation);
  engine::Task LoadSceneTask(std::string sceneName, LoadedCallback callback, std::vector<std::any> args);
  engine::Task LoadBlockTask(std::string blockName, BlockLoadedCallback callback);
  engine::Task ReadBlock(std::string blockName, std::shared_ptr<std::optional<Bytes>> out);
  static void CallBlockCallback(const BlockLoadedCallback& callback, const std::string& name,
                                const Bytes* bytes, bool reload);

  std::string currentScene_;
  bool loading_ = false;
  std::shared_ptr<engine::AsyncOperation> stage3_;
  std::shared_ptr<engine::AsyncOperation> stage1_;
  std::shared_ptr<engine::AsyncOperation> stage2_;
  std::shared_ptr<LoaderGroup> group_;
  bool stage1Done_ = false;
  bool stage2Done_ = false;
  bool stage3Done_ = false;
  bool stage4Done_ = false;
  std::string currentBlock_;
  std::optional<Bytes> blockBytes_;
};

}  // namespace club
