#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/loaders/AssetLoadRequest.h"
#include "assets/loaders/AssetLoadResult.h"
#include "assets/loaders/AssetProvider.h"
#include "assets/caches/AssetRefSet.h"
#include "assets/bundles/BundleWaitTracker.h"
#include "assets/loaders/CallbackList.h"
#include "assets/loaders/DefaultAssetProvider.h"
#include "assets/caches/LruList.h"
#include "assets/pools/PriorityQueue.h"
#include "assets/web/WebLoadGroup.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

class BundleManager;

enum class AssetLoadMode : std::int32_t { None = 0, ForceSync = 1, ForceAsync = 2 };
enum class AssetKind : std::int32_t { Asset = 0, AssetBundle = 1 };

// The one component through which the app obtains assets from its bundle roots. Requests load at
// once (priority below 1, or ForceSync) or wait in a priority queue that a per-frame task drains
// under per-frame limits (above 100: always asynchronous). It also keeps what stays loaded: the
// loaded-asset table, the holds of instances and owners, and the resident, scene and preload sets.
// Main thread only.
class AssetLoader : public TessorEngine::Utility::MonoBehaviourSingle<AssetLoader> {
 public:
  static inline AssetLoadMode Mode = AssetLoadMode::None;

  CallbackList<BundleManager*> OnShaderLoaded;
  CallbackList<const std::string&> OnAssetLoadRequest;

  bool isEditorMode = false;
  bool LogLoadFailures = false;
  std::int32_t MaxLoadsPerFrame = 8;
  std::int32_t MaxSyncLoadsPerFrame = 1;
  std::int32_t LoadsThisFrame = 0;
  // Seconds between two sweeps of dead instances.
  float clearInvalidObjInterval = 1.0f;

  void Enqueue(const AssetLoadRequestPtr& request);
  // Null (warning "empty path.") for an empty path.
  AssetLoadRequestPtr LoadAsync(const std::string& path, engine::GameObject* owner,
                                const AssetLoadCallback& callback, const engine::TypeInfo* type,
                                std::int32_t priority);
  AssetLoadRequestPtr LoadAsync(const std::string& path, const AssetLoadCallback& callback,
                                const engine::TypeInfo* type, std::int32_t priority);
  template <class T>
  AssetLoadRequestPtr LoadAsync(const std::string& path, const AssetLoadCallback& callback, std::int32_t priority) {
    return LoadAsync(path, nullptr, callback, engine::TypeRegistry::Instance().Of<T>(), priority);
  }
  template <class T>
  AssetLoadRequestPtr LoadAsync(const std::string& path, engine::GameObject* owner,
                                const AssetLoadCallback& callback, std::int32_t priority) {
    return LoadAsync(path, owner, callback, engine::TypeRegistry::Instance().Of<T>(), priority);
  }
  // Loaded before it returns.
  AssetLoadRequestPtr LoadSync(const std::string& path, const engine::TypeInfo* type,
                               engine::GameObject* owner);
  template <class T>
  AssetLoadRequestPtr LoadSync(const std::string& path, engine::GameObject* owner = nullptr) {
    return LoadSync(path, engine::TypeRegistry::Instance().Of<T>(), owner);
  }
  // Held (preload set) until the first ordinary load of the same object finishes.
  AssetLoadRequestPtr Preload(const std::string& path, const engine::TypeInfo* type, std::int32_t priority);

  // Web loads, always asynchronous: a priority below 101 throws std::invalid_argument. A missing
  // group is made with capacity 5. LoadWebRequest sends the caller's prepared (unsent) request.
  AssetLoadRequestPtr LoadWebRequest(const std::string& groupName,
                                     std::shared_ptr<engine::WebRequest> webRequest,
                                     engine::GameObject* owner, const AssetLoadCallback& callback,
                                     std::int32_t priority);
  AssetLoadRequestPtr LoadWebTexture(const std::string& groupName, const std::string& url,
                                     engine::GameObject* owner, const AssetLoadCallback& callback,
                                     std::int32_t priority);
  // A group with a recency list of that capacity and its sweep task (error for a taken name).
  void AddWebGroup(const std::string& name, std::int32_t capacity);
  WebLoadGroup* GetWebGroup(const std::string& name) const;

  // Download waits of roots with a wait tracker (NotExist for the others).
  AssetLoadStatus GetDownloadStatus(const std::string& path);
  std::shared_ptr<BundleWaiter> GetDownloadWaiter(const std::string& path);
  // A bundle file under a root's folder arrived (or failed); handled one frame later.
  void OnBundleDownloaded(const std::string& filePath, bool success);

  // Registers the root, starts its sweep and (unless in editor mode) keeps its shaders resident.
  void AddBundleRoot(const std::shared_ptr<BundleManager>& root);
  bool HasBundleRoot(const std::string& path) const;
  // True when a bundle root maps the asset path to a bundle.
  bool HasAsset(const std::string& path) const;
  const std::vector<std::shared_ptr<BundleManager>>& Roots() const { return roots_; }
  // A bundle by its path under a root, loaded at once; kept resident or for the scene.
  AssetLoadResult LoadAssetBundle(const std::string& path, bool keepResident);
  bool IsBusy();
  std::size_t QueuedCount() const { return queued_; }
  std::size_t InFlightCount() const { return inFlight_.size(); }
  std::size_t RecycleCount() const { return recycle_.size(); }

  // Loads the default asset provider asynchronously and keeps it.
  AssetLoadRequestPtr LoadDefaultAssetProvider(const std::string& path);
  DefaultAssetProvider* GetDefaultAssetProvider() const { return defaultProvider_.Get(); }
  // A fallback object of a group of the default provider (error "DefaultAssetProvider not loaded."
  // without one).
  template <class T>
  T* GetDefaultAsset(const std::string& groupName, const std::string& assetName) const {
    DefaultAssetProvider* provider = defaultProvider_.Get();
    if (provider == nullptr) {
      engine::Console::LogError("DefaultAssetProvider not loaded.");
      return nullptr;
    }
    return provider->GetDefaultAsset<T>(groupName, assetName);
  }

  // Paths no root serves are remembered (and fail at once, logged once) up to this many, the least
  // recently asked for going first: a script asking for endless made-up names must not grow the
  // cache without end. Paths that resolve to a bundle are bounded by the bundle maps.
  static constexpr std::int32_t kMaxCachedMisses = 1024;
  // Requests waiting in the queue at most; a request past it fails at once ("asset queue full,
  // not loaded:" with its path, logged once per overflow). At 8 loads a frame and 60 frames a
  // second the queue drains in under nine seconds.
  static constexpr std::size_t kMaxQueuedRequests = 4096;

  // The provider serving the path (cached per path, failures too: the most recent kMaxCachedMisses).
  std::shared_ptr<AssetProvider> ResolveProvider(const std::string& path, AssetKind kind);
  std::size_t CachedProviderCount() const {
    return providers_.size() + static_cast<std::size_t>(misses_.Count());
  }

  // Loaded assets and holds.
  AssetRefPtr FindAssetRef(engine::Object* object);
  // Throws std::logic_error when the instance is itself a loaded asset.
  void AddInstanceRef(engine::Object* instance, const AssetRefPtr& ref);
  void CopyInstanceRefs(engine::Object* instance, const AssetRefSet& refs);
  void AttachAsset(engine::Object* instance, engine::Object* asset);
  // Drops the hold of the object on a loaded asset it no longer uses (a sprite or texture that was
  // replaced). Unknown objects or assets: nothing.
  void RemoveInstanceRef(engine::Object* instance, engine::Object* asset);
  void ReplaceAsset(engine::Object* instance, engine::Object* newAsset, engine::Object* oldAsset);
  // The holds of an instance (null when it holds nothing).
  const AssetRefSet* InstanceRefs(engine::Object* instance) const;

  // Clones that hold what their template holds: a loaded asset's reference, or a tracked
  // instance's whole set (so clones of clones keep the same assets). Game objects and components.
  engine::Object* Instantiate(engine::Object* object);
  engine::GameObject* Instantiate(engine::GameObject* original, const engine::Vector3& position,
                                  const engine::Quaternion& rotation, engine::Transform* parent);
  engine::GameObject* Instantiate(engine::GameObject* original, engine::Transform* parent,
                                  bool worldPositionStays);
  // Plain engine clones once the loader has been released.
  static engine::GameObject* InstantiateTracked(engine::GameObject* original, engine::Transform* parent);
  static engine::Object* InstantiateTracked(engine::Object* object);
  engine::GameObject* LoadAndInstantiate(const std::string& path);
  // The holds go with the next sweep.
  void Destroy(engine::Object* object);

  // Sweeps dead instances, then lets every root (twice, or with force completely) and every web
  // group free what nobody holds.
  void UnloadUnused(bool force);
  // The same spread over frames, one root step per frame.
  engine::Task UnloadUnusedStepwise(std::int32_t stepsPerCall);
  // Optional transition scene, scene holds released, stepwise unload, then the scene from its bundle.
  engine::Task SwitchScene(std::string scenePath, std::string transitionScene, std::int32_t stepsPerCall);
  void KeepResident(const AssetRefPtr& ref) { residentRefs_.Add(ref); }
  void ReleaseResident(const AssetRefPtr& ref) { residentRefs_.Remove(ref); }
  void KeepForScene(const AssetRefPtr& ref) { sceneRefs_.Add(ref); }
  void ReleaseForScene(const AssetRefPtr& ref) { sceneRefs_.Remove(ref); }
  void ReleaseSceneRefs();
  const AssetRefSet& ResidentRefs() const { return residentRefs_; }
  const AssetRefSet& SceneRefs() const { return sceneRefs_; }
  const AssetRefSet& PreloadRefs() const { return preloadRefs_; }
  // Releases the holds of destroyed instances and forgets assets whose references are gone.
  void ClearInvalidObjects();
  std::size_t InstanceCount() const { return instanceRefs_.size(); }

  // Request bookkeeping (the requests call these).
  void OnRequestFinished(AssetLoadRequest& request);
  void Recycle(const AssetLoadRequestPtr& request);
  void RaiseAssetLoadRequest(const std::string& assetName) { OnAssetLoadRequest.Invoke(assetName); }

  // The process-wide mode back to None (tests).
  static void ResetModeForTests() { Mode = AssetLoadMode::None; }

 protected:
  void OnRelease() override;

 private:
  struct QueuedRequest {
    AssetLoadRequestPtr request;
    std::uint64_t generation = 0;
  };
  struct InstanceHolds {
    engine::Ref<engine::Object> instance;
    std::unique_ptr<AssetRefSet> refs;
  };

  static AssetKind KindOf(const AssetLoadRequest& request);
  AssetLoadRequestPtr MakeWebRequest(const std::string& groupName, const std::string& url,
                                     engine::GameObject* owner, const AssetLoadCallback& callback,
                                     std::int32_t priority);
  engine::Object* TrackClone(const AssetRefPtr& templateRef, engine::Object* original, engine::Object* clone);
  engine::Task DownloadedTask(std::string filePath, bool success);
  void LoadNow(const AssetLoadRequestPtr& request);
  void StartAsyncLoad(const AssetLoadRequestPtr& request);
  void FailRequest(const AssetLoadRequestPtr& request);
  engine::Task QueueTask();
  engine::Task SweepTask();
  engine::Task RecycleTask();

  PriorityQueue<QueuedRequest> queue_;
  std::size_t queued_ = 0;
  bool queueStarted_ = false;
  bool recycleStarted_ = false;
  std::vector<std::shared_ptr<BundleManager>> roots_;
  std::unordered_map<std::string, std::shared_ptr<AssetProvider>> providers_;
  LruList misses_{kMaxCachedMisses};
  std::shared_ptr<InvalidAssetProvider> invalidProvider_ = std::make_shared<InvalidAssetProvider>();
  bool queueFullLogged_ = false;
  std::map<std::string, std::shared_ptr<WebLoadGroup>> webGroups_;
  std::vector<AssetLoadRequestPtr> inFlight_;
  std::vector<AssetLoadRequestPtr> recycle_;

  std::unordered_map<int, AssetRefPtr> loadedAssets_;
  std::unordered_map<int, InstanceHolds> instanceRefs_;
  AssetRefSet residentRefs_;
  AssetRefSet sceneRefs_;
  AssetRefSet preloadRefs_;
  std::set<std::string> preloadPaths_;
  std::vector<int> scratchIds_;
  engine::Ref<DefaultAssetProvider> defaultProvider_;
};

}  // namespace club
