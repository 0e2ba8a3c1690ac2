#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/bundles/AssetBundleMap.h"
#include "assets/loaders/AssetLoadRequest.h"
#include "assets/loaders/AssetLoadResult.h"
#include "assets/caches/AssetRefManager.h"
#include "assets/bundles/BundleEntry.h"
#include "assets/bundles/BundleLoadGroup.h"
#include "assets/bundles/BundleLoadOp.h"
#include "assets/bundles/BundleWaitTracker.h"
#include "assets/bundles/IBundleManifest.h"
#include "assets/pools/RecyclePool.h"
#include "assets/scenes/SceneLoadWaiter.h"
#include "assets/caches/TwoLevelLru.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/Stream.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

// Hooks a bundle root holds.
using BundleNameFilter = std::function<bool(const std::string& bundleName)>;
using BundleStreamOpener = std::function<std::shared_ptr<engine::Stream>(const std::string& filePath)>;
using BundleBytesStreamOpener =
    std::function<std::shared_ptr<engine::Stream>(std::vector<std::uint8_t> bytes)>;

// One bundle root: a folder of bundle files with their manifest and asset path map. Loads bundles
// with all their dependencies, assets, scenes and shaders out of them; keeps the asset and bundle
// reference tables; unloads what nobody uses on request, at shut-down and through a sweep task
// with an idle threshold, a protected recency list and a per-step budget. Made by Create (tasks
// and engine completions hold it weakly). Main thread only.
class BundleManager : public std::enable_shared_from_this<BundleManager> {
 public:
  using NameTransformFunction =
      std::function<std::string(const std::string& bundleName, const std::string& manifestName)>;
  using LoadBundleCallback = std::function<void(BundleEntry*)>;
  using LoadResultCallback = std::function<void(const AssetLoadResult&)>;

  static std::shared_ptr<BundleManager> Create();
  BundleManager(const BundleManager&) = delete;
  BundleManager& operator=(const BundleManager&) = delete;
  ~BundleManager();

  // Enables the load and unload log lines.
  static inline bool VerboseLog = false;
  // Frames a bundle stays after its load, and a swept bundle stays unused, before it may go.
  static constexpr std::int32_t MinResidentFrames = 300;

  std::string RootPath;
  std::string ManifestName;
  bool PreferSecondaryRoot = false;
  std::string SecondaryRootPath;
  NameTransformFunction NameTransform;
  // The asset loader loads the root's shader bundle when it registers the root.
  bool PreloadShadersOnRegister = true;
  BundleNameFilter NameFilter;
  BundleStreamOpener StreamOpener;
  BundleBytesStreamOpener BytesStreamOpener;
  // Bundles, the map and the manifest come from RootPath as a base URL.
  bool WebMode = false;
  // Extra headers of web bundle downloads read through BytesStreamOpener.
  std::map<std::string, std::string> RequestHeaders;
  // Runs the root's web downloads (the asset loader sets itself when it registers the root; the
  // loader's instance serves when nothing was set).
  engine::Ref<engine::MonoBehaviour> TaskHost;
  std::int32_t MaxUnloadsPerStep = 5;
  float StepBudgetMs = 3.0f;
  float SweepInterval = 5.0f;

  // Resets the root, reads the asset path map (a map that cannot be read throws) and the manifest
  // bundle "{root}/{last segment of root}". False (logged) without a usable manifest.
  bool LoadManifest(const std::string& root, std::int32_t lruCapacity);
  // The same from a base URL ("{base}/{map}.txt", then the manifest bundle "{base}/{last segment}");
  // every bundle is then downloaded from the base URL. Without a usable manifest (logged),
  // Manifest() stays null.
  engine::Task LoadManifestFromWeb(std::string baseUrl, std::int32_t lruCapacity);

  // Loads the bundle and all its dependencies (priority below 1: at once, inside the call); the
  // callback gets the entry, or null when the bundle cannot be had.
  void LoadBundle(const std::string& bundleName, std::int32_t priority, LoadBundleCallback callback);
  void LoadBundleResult(const std::string& bundleName, std::int32_t priority, LoadResultCallback callback);
  // Empty asset name: the bundle itself. False when the download check refused the load.
  bool LoadAsset(const std::string& bundleName, const std::string& assetName,
                 const AssetLoadRequestPtr& request);
  bool TryGetLoaded(const std::string& bundleName, const std::string& assetName, AssetLoadResult& result);
  std::shared_ptr<SceneLoadWaiter> LoadScene(const std::string& scenePath, const std::string& bundleName,
                                             engine::LoadSceneMode mode);
  static void ReleaseSceneWaiter(std::shared_ptr<SceneLoadWaiter> waiter);
  // Loads the shader bundle and every ".shader" asset in it.
  std::vector<AssetLoadResult> PreloadShaders();

  bool HasAsset(const std::string& assetPath) const;
  bool FindAsset(const std::string& assetPath, std::string& bundleName, std::string& assetName) const;
  // Every dependency of the bundle, in the manifest's order, the bundle itself left out. The
  // manifest's error for an unknown name reaches the caller.
  const std::vector<std::string>& GetDependencies(const std::string& bundleName);
  void CollectDependencies(const std::string& bundleName, std::set<std::string>& names);
  std::vector<std::string> GetAllBundleNames();
  bool HasReferences(const BundleEntry& entry) const;

  bool UnloadBundle(const std::string& bundleName);
  // True only after a pass that found nothing to unload.
  bool UnloadUnused(std::int32_t maxCount);
  void UnloadAll();
  // One bounded sweep step; true when every candidate was tried.
  bool TimedSweep(std::int32_t maxCount, float budgetMs);
  // TimedSweep for ever: SweepInterval seconds after a finished step, one frame after a cut one.
  static engine::Task BundleSweepTask(std::weak_ptr<BundleManager> root);
  // Forgets the cached path of the name; advances the wait tracker (Succeed: arrived, else failed).
  void OnBundleDownloaded(const std::string& bundleName, AssetLoadStatus status);
  // Checks downloads before loads from now on (a null checker: the root's own file test).
  void AttachWaitTracker(BundleStatusChecker checker);
  BundleWaitTracker* WaitTracker() const { return waitTracker_.get(); }
  void Dispose();

  // The file path of a bundle (cached).
  std::string GetBundlePath(const std::string& bundleName);
  // The last segment of the root path.
  std::string FolderName() const;
  bool Claims(const std::string& path) const { return !RootPath.empty() && path.rfind(RootPath, 0) == 0; }

  AssetBundleMap& AssetMap() { return assetMap_; }
  IBundleManifest* Manifest() const { return manifest_.get(); }
  const std::shared_ptr<AssetRefManager>& AssetRefs() const { return assetRefs_; }
  const std::shared_ptr<AssetRefManager>& BundleRefs() const { return bundleRefs_; }
  TwoLevelLru& Lru() { return *lru_; }
  const std::map<std::string, std::shared_ptr<BundleEntry>>& Loaded() const { return loaded_; }
  const std::map<std::string, std::shared_ptr<BundleLoadOp>>& Loading() const { return loading_; }
  std::int32_t InUseCount(const std::string& bundleName) const;
  bool IsDisposing() const { return disposing_; }

 private:
  BundleManager();
  void ResetTables(const std::string& root, std::int32_t lruCapacity);
  void TouchLru(const std::string& bundleName);
  std::shared_ptr<BundleLoadOp> RequestBundle(const std::string& bundleName, std::int32_t priority,
                                              bool dependency);
  void StartFileLoad(const std::shared_ptr<BundleLoadOp>& op, std::int32_t priority);
  void StartWebLoad(const std::shared_ptr<BundleLoadOp>& op);
  static engine::Task WebLoadTask(std::weak_ptr<BundleManager> weak, std::shared_ptr<BundleLoadOp> op,
                                  std::uint64_t generation, std::shared_ptr<engine::WebRequest> request,
                                  bool throughBytes);
  static engine::Task ManifestWebTask(std::shared_ptr<BundleManager> self, std::string baseUrl,
                                      std::int32_t lruCapacity);
  engine::AssetBundle* TakeWebBundle(const std::string& bundleName, engine::WebRequest& request,
                                     bool throughBytes);
  // Keeps the manifest asset of a manifest bundle (then unloaded); false (logged) without one.
  bool TakeManifest(engine::AssetBundle* bundle, const std::string& kelmAssetName);
  engine::MonoBehaviour* WebTaskHost() const;
  // True when the download check let the load go on; else the result is set.
  bool PassesWaitCheck(const std::string& path, const std::string& bundleName, AssetLoadResult& refused);
  void RaiseInUse(const std::string& bundleName);
  void LowerInUse(const std::string& bundleName);
  void FinishAssetLoad(const std::string& bundleName, const std::string& assetName,
                       const AssetLoadRequestPtr& request, engine::Object* asset);
  AssetRefPtr RegisterLoadedAsset(const std::string& bundleName, const std::string& assetName,
                                  engine::Object* asset, engine::AssetBundle* bundle);
  std::string TransformedName(const std::string& bundleName) const;

  std::shared_ptr<IBundleManifest> manifest_;
  std::unique_ptr<BundleWaitTracker> waitTracker_;
  AssetBundleMap assetMap_;
  std::shared_ptr<AssetRefManager> assetRefs_;
  std::shared_ptr<AssetRefManager> bundleRefs_;
  std::unique_ptr<TwoLevelLru> lru_;
  std::map<std::string, std::shared_ptr<BundleEntry>> loaded_;
  std::map<std::string, std::shared_ptr<BundleLoadOp>> loading_;
  std::unordered_map<std::string, std::int32_t> inUse_;
  std::unordered_map<std::string, std::vector<std::string>> dependencyCache_;
  std::unordered_map<std::string, std::string> pathCache_;
  std::unordered_map<std::string, std::string> secondaryPathCache_;
  // Groups waiting for their loads.
  std::set<std::shared_ptr<BundleLoadGroup>> activeGroups_;
  bool disposing_ = false;
  std::vector<std::string> candidates_;
  RecyclePool<BundleEntry> entryPool_;
  RecyclePool<BundleLoadGroup> groupPool_;
};

}  // namespace club
