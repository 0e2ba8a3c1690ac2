/*
 * Runs scene switches and block reads as coroutines on the loader's own object. A scene request
 * clears the stage state, awaits the facade's switch and reports whether the scene was reached. A
 * block request is answered from the held bytes when they match, else ReadBlock fills a shared
 * result that LoadBlockTask keeps and delivers. currentBlock_ names the latest block asked for,
 * and blockBytes_ belongs to that name or is empty.
 */
#include "assets/scenes/SceneLoader.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "assets/loaders/Assets.h"
#include "assets/bundles/BundleNames.h"
#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/LoaderGroup.h"
#include "assets/loaders/LoaderManager.h"
#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Console.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"

namespace club {

namespace {

// Nullopt means the file could not be read. An empty file gives a present vector of length zero,
// which the callers treat as a successful read.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path) {
  if (!engine::RegularFile::Check(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

void SceneLoader::LoadScene(const std::string& sceneName, LoadedCallback callback,
                            std::vector<std::any> args) {
  StartCoroutine(LoadSceneTask(sceneName, std::move(callback), std::move(args)));
}

// The parameters are taken by value so that the coroutine frame owns them: LoadScene's references
// may be gone by the time the switch completes.
engine::Task SceneLoader::LoadSceneTask(std::string sceneName, LoadedCallback callback,
                                        std::vector<std::any> args) {
  stage1_.reset();
  stage2_.reset();
  stage3_.reset();
  loading_ = false;
  stage1Done_ = stage2Done_ = stage3Done_ = false;
  // This must compare before currentScene_ is overwritten. Asking for the same scene again keeps
  // the group; another name releases it.
  if (sceneName != currentScene_ && group_ != nullptr) {
    group_->Release();
    group_.reset();
  }
  currentScene_ = sceneName;
  loading_ = true;
  bool success = false;
  if (sceneName.empty()) {
    // An empty name switches nothing: the task waits one frame and the callback then gets success
    // false.
    co_await engine::NextFrame{};
  } else {
    co_await Assets::SwitchScene(sceneName);
    // Only a switch that reached the scene counts as a success.
    success = Assets::LastSwitchReachedScene();
    if (success) {
      stage2Done_ = true;
    } else {
      engine::Console::LogWarning("SceneLoader: the scene " + sceneName + " was not loaded");
    }
  }
  if (callback) {
    // loading_ is still true while the callback runs, so IsSceneReady answers false from inside
    // it.
    GuardedCall(
        engine::LogType::Warning, [&] { return "SceneLoader: the callback of " + sceneName + " failed"; },
        [&] { callback(sceneName, success, args); });
  }
  loading_ = false;
}

void SceneLoader::LoadBlock(const std::string& blockName, BlockLoadedCallback callback) {
  // An empty name forgets the held block and answers before returning, with null bytes and reload
  // true.
  if (blockName.empty()) {
    currentBlock_.clear();
    blockBytes_.reset();
    CallBlockCallback(callback, blockName, nullptr, true);
    return;
  }
  // The name alone is not enough: currentBlock_ is set when a read starts, so it also matches
  // during a read and after a failed one. After a failure the same name is therefore read again.
  if (blockName == currentBlock_ && blockBytes_) {
    CallBlockCallback(callback, blockName, &*blockBytes_, false);
    return;
  }
  StartCoroutine(LoadBlockTask(blockName, std::move(callback)));
}

engine::Task SceneLoader::LoadBlockTask(std::string blockName, BlockLoadedCallback callback) {
  auto bytes = std::make_shared<std::optional<Bytes>>();
  co_await ReadBlock(blockName, bytes);
  // A later request of another block has become the current one meanwhile: this one's own bytes
  // still go to its caller.
  if (blockName == currentBlock_) blockBytes_ = *bytes;
  // The pointer leads into this task's own result, so a receiver that needs the bytes after the
  // callback must copy them. Every early exit of ReadBlock leaves the result empty, which becomes
  // null here.
  CallBlockCallback(callback, blockName, bytes->has_value() ? &**bytes : nullptr, true);
}

engine::Task SceneLoader::ReadBlock(std::string blockName, std::shared_ptr<std::optional<Bytes>> out) {
  if (blockName.empty()) co_return;
  // The name is claimed before the read. If A is being read when B is requested, A finds B here on
  // completion and leaves blockBytes_ alone.
  currentBlock_ = blockName;
  blockBytes_.reset();
  // The name becomes part of a path in both modes, so it is checked before a file or bundle is
  // looked up.
  if (!BundleNames::IsSafeRelativePath(blockName)) {
    engine::Console::LogError("SceneLoader: refused the block name \"" + blockName + "\"");
    co_return;
  }
  if (ResourcesSetting::AssetLoadMode == ResourcesSetting::LoaderType_Local) {
    *out = ReadWhole(BlockFilePath(blockName));
    if (!out->has_value())
      engine::Console::LogWarning("SceneLoader: no block file " + BlockFilePath(blockName));
    co_return;
  }
  LoaderManager* manager = LoaderManager::Instance();
  LoaderPtr loader = manager != nullptr ? manager->Load(BlockBundlePath(blockName), {}, false,
                                                        AssetType_Block, Type_RunAssets, false)
                                        : nullptr;
  if (loader == nullptr) co_return;
  co_await loader->WaitUntilDone();
  if (!loader->Error.empty()) {
    engine::Console::LogWarning("SceneLoader: the block bundle of " + blockName +
                                " failed: " + loader->Error);
    co_return;
  }
  // The asset is looked up by the lower-cased block name. When the bundle has no such text asset,
  // the result stays empty without a log line.
  if (auto* text = loader->LoadAsset<engine::TextAsset>(BundleNames::Lower(blockName))) *out = text->GetBytes();
}

void SceneLoader::CallBlockCallback(const BlockLoadedCallback& callback, const std::string& name,
                                    const Bytes* bytes, bool reload) {
  if (!callback) return;
  GuardedCall(
      engine::LogType::Warning, [&] { return "SceneLoader: the block callback of " + name + " failed"; },
      [&] { callback(name, bytes, reload); });
}

std::string SceneLoader::BlockFilePath(const std::string& blockName) {
  return ResourcesSetting::BlockDataFolder + "/" + blockName + ".obs";
}

std::string SceneLoader::BlockBundlePath(const std::string& blockName) {
  return ResourcesSetting::Block + "/" + BundleNames::Lower(blockName) + "_obs" + ResourcesSetting::BundleExtension;
}

// The done flag wins over the operation, so a finished stage counts in full even with no
// operation. A stage neither done nor started gives 0.
float SceneLoader::StageProgress(bool done, const engine::AsyncOperation* operation) {
  if (done) return 1.0f;
  return operation != nullptr ? operation->GetProgress() : 0.0f;
}

float SceneLoader::Stage4Progress() const {
  if (stage4Done_) return 1.0f;
  return group_ != nullptr ? group_->Progress() : 0.0f;
}

// With stages 1 and 2 done, stage 3 at 0.5 and no group, the sum is 0.2 + 0.2 + 0.15 + 0 = 0.55.
float SceneLoader::Progress() const {
  return Stage1Progress() * 0.2f + Stage2Progress() * 0.2f + Stage3Progress() * 0.3f +
         Stage4Progress() * 0.3f;
}

engine::Task SceneLoader::ReleaseUnusedAssets() {
  std::shared_ptr<engine::AsyncOperation> unload = engine::Resources::UnloadUnusedAssets();
  // Stored before the wait so that Stage2Progress follows the unload. The local pointer keeps the
  // operation alive if LoadSceneTask resets stage2_ meanwhile.
  stage2_ = unload;
  co_await unload;
  unload->SetAllowSceneActivation(true);
  stage2Done_ = true;
}

}  // namespace club
