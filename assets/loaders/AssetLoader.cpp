/*
 * Turns paths into loaded assets within a per-frame budget and keeps count of who still needs
 * them. Enqueue loads a request at once or queues it for QueueTask, which picks LoadNow or
 * StartAsyncLoad; both ask ResolveProvider who serves the path. A finishing request reports to
 * OnRequestFinished, which records its asset by instance ID. From that record the Instantiate
 * methods give a clone its template's references, and ClearInvalidObjects releases them once the
 * clone is gone. The long-running loops are coroutines started on first need, and they catch
 * exceptions so that one failure does not end them.
 */
#include "assets/loaders/AssetLoader.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "assets/bundles/BundleManager.h"
#include "core/log/DebugLog.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/SceneLoading.h"
#include "platform/engine/assets/Texture2D.h"

namespace club {

namespace {

// An asset the provider holds already goes to the request at once, finishing it; false when the
// provider has to load it.
bool FinishFromLoaded(AssetProvider& provider, const AssetLoadRequestPtr& request) {
  AssetLoadResult loaded;
  if (!provider.TryGetLoaded(loaded)) return false;
  request->SetResult(loaded);
  request->Finish();
  return true;
}

}  // namespace

// A request without a type counts as a plain asset. The kind decides how ResolveProvider reads the
// path: as a bundle below a root, or as an asset to be looked up in the roots.
AssetKind AssetLoader::KindOf(const AssetLoadRequest& request) {
  const engine::TypeInfo* bundleType = engine::TypeRegistry::Instance().Of<engine::AssetBundle>();
  return request.Type() != nullptr && request.Type() == bundleType ? AssetKind::AssetBundle
                                                                   : AssetKind::Asset;
}

void AssetLoader::Enqueue(const AssetLoadRequestPtr& request) {
  if (!request) return;
  // Priority below 1 means now: the load starts before Enqueue returns and skips the queue and its
  // limits. ForceSync treats every request this way.
  if (Mode == AssetLoadMode::ForceSync || request->Priority() < 1) {
    LoadNow(request);
    return;
  }
  if (!queueStarted_) {
    queueStarted_ = true;
    StartCoroutine(QueueTask());
    StartCoroutine(SweepTask());
  }
  if (queued_ >= kMaxQueuedRequests) {
    // Logged once per overflow: the flag is cleared only when a request fits again, so a burst of
    // refused requests writes one line. Each refused request still finishes, with an invalid
    // result, so its callbacks hear of it.
    if (!queueFullLogged_) engine::Console::LogError("asset queue full, not loaded:" + request->Path());
    queueFullLogged_ = true;
    FailRequest(request);
    return;
  }
  queueFullLogged_ = false;
  // The queue holds the record: released meanwhile, it stays out of the pool until popped.
  request->AddHold();
  // The generation is stored beside the pointer because the record may be reset and reissued
  // before its turn; QueueTask compares the two.
  queue_.Enqueue(request->Priority(), QueuedRequest{request, request->Generation()});
  ++queued_;
}

AssetLoadRequestPtr AssetLoader::LoadAsync(const std::string& path, engine::GameObject* owner,
                                           const AssetLoadCallback& callback, const engine::TypeInfo* type,
                                           std::int32_t priority) {
  if (path.empty()) {
    DebugLog::LogWarning("empty path.");
    return nullptr;
  }
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetPath(path);
  request->SetType(type);
  if (callback) request->AddCallback(callback);
  request->SetOwner(owner);
  request->SetPriority(priority);
  // The request has to be complete by now, since Enqueue may finish it before returning. With
  // priority 0 and an asset the provider already holds, the callback has run by the time the
  // caller gets the pointer.
  Enqueue(request);
  return request;
}

AssetLoadRequestPtr AssetLoader::LoadAsync(const std::string& path, const AssetLoadCallback& callback,
                                           const engine::TypeInfo* type, std::int32_t priority) {
  return LoadAsync(path, nullptr, callback, type, priority);
}

AssetLoadRequestPtr AssetLoader::LoadSync(const std::string& path, const engine::TypeInfo* type,
                                          engine::GameObject* owner) {
  // Priority 0 is below the queue's lower bound of 1, so Enqueue loads the request on the spot in
  // every mode.
  return LoadAsync(path, owner, AssetLoadCallback(), type, 0);
}

AssetLoadRequestPtr AssetLoader::Preload(const std::string& path, const engine::TypeInfo* type,
                                         std::int32_t priority) {
  if (path.empty()) {
    DebugLog::LogWarning("empty path.");
    return nullptr;
  }
  // Noted before the load starts, because the request may finish inside LoadAsync and
  // OnRequestFinished must already find the path. The note stays until a load of the path
  // succeeds.
  preloadPaths_.insert(path);
  return LoadAsync(path, nullptr, AssetLoadCallback(), type, priority);
}

bool AssetLoader::IsBusy() {
  return !queue_.IsEmpty() || !inFlight_.empty();
}

void AssetLoader::LoadNow(const AssetLoadRequestPtr& request) {
  const std::shared_ptr<AssetProvider> provider = ResolveProvider(request->Path(), KindOf(*request));
  if (FinishFromLoaded(*provider, request)) return;
  // Counted only when the provider really has to load; an asset it already holds costs nothing. A
  // synchronous load made from a callback while QueueTask is running draws on the same budget as
  // the queue.
  ++LoadsThisFrame;
  provider->LoadSync(request);
}

void AssetLoader::StartAsyncLoad(const AssetLoadRequestPtr& request) {
  // Listed and held before anything can finish the request. FinishFromLoaded may finish it a few
  // lines down, and OnRequestFinished then has to find the entry to drop this hold; added
  // afterwards, the hold would stay and keep the record out of the pool.
  inFlight_.push_back(request);
  request->AddHold();
  if (request->IsWeb()) {
    const std::string groupName = request->GetParamOr<std::string>("__webGroup", std::string());
    const auto group = webGroups_.find(groupName);
    if (group == webGroups_.end()) {
      engine::Console::LogError("no web group serves:" + request->Url());
      FailRequest(request);
      return;
    }
    group->second->Load(request);
    return;
  }
  const std::shared_ptr<AssetProvider> provider = ResolveProvider(request->Path(), KindOf(*request));
  if (FinishFromLoaded(*provider, request)) return;
  ++LoadsThisFrame;
  provider->LoadAsync(request);
}

// Ends a request that cannot be loaded, so that its callbacks run with an invalid result and
// nobody waits for it forever. Used for a full queue, a missing web group and an exception during
// a load.
void AssetLoader::FailRequest(const AssetLoadRequestPtr& request) {
  if (!request->IsFinished()) {
    request->SetResult(AssetLoadResult::Invalid());
    request->Finish();
  }
  // Finished already (a callback failed after the finish): make sure nothing still holds it.
  const auto found = std::find(inFlight_.begin(), inFlight_.end(), request);
  if (found != inFlight_.end()) {
    inFlight_.erase(found);
    request->DropHold();
  }
}

engine::Task AssetLoader::QueueTask() {
  while (true) {
    while (!queue_.IsEmpty() && LoadsThisFrame < MaxLoadsPerFrame) {
      QueuedRequest item = queue_.Dequeue();
      --queued_;
      // Dropped before the checks, so a request that was released while queued can now go to the
      // pool. The local item keeps the record alive for the rest of this turn.
      item.request->DropHold();
      // Released (and possibly handed out again) while queued, or its owner is gone: dropped.
      if (item.generation != item.request->Generation() || !item.request->IsValid()) continue;
      try {
        // Priorities 1 to 100 load synchronously while the frame's share lasts, and those above
        // 100 load asynchronously. If MaxSyncLoadsPerFrame were 2, a request of priority 50 would
        // load at once with LoadsThisFrame at 1 but go the asynchronous way at 2.
        if (item.request->Priority() > 100 || LoadsThisFrame >= MaxSyncLoadsPerFrame ||
            Mode == AssetLoadMode::ForceAsync) {
          StartAsyncLoad(item.request);
        } else {
          LoadNow(item.request);
        }
      } catch (const std::exception& error) {
        // One bad request must not end the queue for the rest of the run.
        engine::Console::LogError("asset load failed: " + item.request->Path() + ": " + error.what());
        FailRequest(item.request);
      }
    }
    co_await engine::NextFrame{};
    // Cleared on resuming, so each run of the queue starts with the full budget, whatever was
    // loaded outside it since the last run.
    LoadsThisFrame = 0;
  }
}

engine::Task AssetLoader::SweepTask() {
  while (true) {
    try {
      ClearInvalidObjects();
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
    co_await engine::WaitForSeconds{clearInvalidObjInterval};
  }
}

// Moves released requests to the pool once nobody can still be using them. A request released in
// frame 10 is kept by a pass in frame 10 and pooled by the pass in frame 11, unless the queue or a
// load in flight still holds it; then it is looked at again every frame.
engine::Task AssetLoader::RecycleTask() {
  co_await engine::NextFrame{};
  while (true) {
    const std::int32_t frame = engine::Time::GetFrameCount();
    std::vector<AssetLoadRequestPtr> kept;
    std::vector<AssetLoadRequestPtr> list;
    // The list is swapped out, so a request released during the pass lands in the now empty
    // recycle_ and does not disturb the loop. The kept ones go back in front of such newcomers.
    list.swap(recycle_);
    for (AssetLoadRequestPtr& request : list) {
      try {
        // Still queued or loading, or released this very frame: not yet.
        if (request->InUse() || request->IsHeld() || request->ReleasedFrame() >= frame) {
          // A record that is in use again leaves the list; its next Release enters it anew.
          if (!request->InUse()) kept.push_back(std::move(request));
          continue;
        }
        AssetLoadRequest::ReturnToPool(std::move(request));
      } catch (const std::exception& error) {
        engine::Console::LogException(error);
      }
    }
    recycle_.insert(recycle_.begin(), kept.begin(), kept.end());
    co_await engine::NextFrame{};
  }
}

void AssetLoader::Recycle(const AssetLoadRequestPtr& request) {
  if (!request) return;
  recycle_.push_back(request);
  if (!recycleStarted_) {
    recycleStarted_ = true;
    StartCoroutine(RecycleTask());
  }
}

void AssetLoader::OnRequestFinished(AssetLoadRequest& request) {
  const auto found =
      std::find_if(inFlight_.begin(), inFlight_.end(),
                   [&request](const AssetLoadRequestPtr& item) { return item.get() == &request; });
  // Not finding the request is normal: one that was loaded through LoadNow was never listed as in
  // flight and carries no hold for it.
  if (found != inFlight_.end()) {
    inFlight_.erase(found);
    request.DropHold();
  }
  const AssetLoadResult& result = request.Result();
  if (!result.IsValid()) return;
  loadedAssets_[result.Asset()->GetInstanceID()] = result.Ref();
  const auto preload = preloadPaths_.find(request.Path());
  // A preload holds its asset until an ordinary load takes over. Preload of "a" adds the reference
  // and erases the path; a later load of "a" finds no path noted and removes the reference again,
  // leaving the asset to its actual users.
  if (preload != preloadPaths_.end()) {
    preloadRefs_.Add(result.Ref());
    preloadPaths_.erase(preload);
  } else {
    preloadRefs_.Remove(result.Ref());
  }
}

void AssetLoader::AddBundleRoot(const std::shared_ptr<BundleManager>& root) {
  if (!root) return;
  for (const auto& existing : roots_) {
    if (existing->RootPath == root->RootPath) {
      DebugLog::LogWarning("already has bundle root:" + existing->RootPath);
      return;
    }
  }
  // The order of registration is the order of search: ResolveProvider takes the first root that
  // claims the path or finds the asset, so an earlier root hides a later one.
  roots_.push_back(root);
  root->TaskHost = this;
  StartCoroutine(BundleManager::BundleSweepTask(root));
  if (isEditorMode || !root->PreloadShadersOnRegister) return;
  for (const AssetLoadResult& result : root->PreloadShaders()) {
    if (result.IsValid()) KeepResident(result.Ref());
  }
  OnShaderLoaded.Invoke(root.get());
}

bool AssetLoader::HasBundleRoot(const std::string& path) const {
  return std::any_of(roots_.begin(), roots_.end(), [&path](const auto& root) { return root->Claims(path); });
}

bool AssetLoader::HasAsset(const std::string& path) const {
  return std::any_of(roots_.begin(), roots_.end(), [&path](const auto& root) { return root->HasAsset(path); });
}

// Finds who loads a path, searching the roots only the first time. A hit is cached in providers_,
// a miss is remembered in misses_, and a path nobody serves gets invalidProvider_.
std::shared_ptr<AssetProvider> AssetLoader::ResolveProvider(const std::string& path, AssetKind kind) {
  const auto cached = providers_.find(path);
  if (cached != providers_.end()) return cached->second;
  // While the miss is remembered, the path is answered without another search or error line.
  // Touching it marks it as recently asked for.
  if (misses_.Contains(path)) {
    misses_.Touch(path);
    return invalidProvider_;
  }
  std::shared_ptr<AssetProvider> provider;
  if (kind == AssetKind::AssetBundle) {
    for (const auto& root : roots_) {
      if (!root->Claims(path)) continue;
      std::string bundleName = path;
      // Cuts the root off the path and then the separators in front: with the root "data/ab", the
      // path "data/ab/ui/main" becomes "/ui/main" and then "ui/main". The root must occur in the
      // path, as erase throws std::out_of_range when find gives npos. If only separators remain,
      // the name becomes empty.
      bundleName.erase(bundleName.find(root->RootPath), root->RootPath.size());
      bundleName.erase(0, bundleName.find_first_not_of("/\\") == std::string::npos
                              ? bundleName.size()
                              : bundleName.find_first_not_of("/\\"));
      provider = std::make_shared<BundleAssetProvider>(root, std::move(bundleName), std::string());
      break;
    }
    if (!provider) engine::Console::LogError("abLoader not find for asset bundle:" + path);
  } else {
    for (const auto& root : roots_) {
      std::string bundleName;
      std::string assetName;
      if (!root->FindAsset(path, bundleName, assetName)) continue;
      provider = std::make_shared<BundleAssetProvider>(root, std::move(bundleName), std::move(assetName));
      break;
    }
    if (!provider) engine::Console::LogError("path not valid:" + path);
  }
  if (!provider) {
    misses_.Touch(path);
    return invalidProvider_;
  }
  providers_.emplace(path, provider);
  return provider;
}

// Loads a bundle straight through its provider, past the queue and the frame budget. The result is
// copied before the request is released, because the record is cleared when it returns to the
// pool. A valid bundle is then held, either as resident or for the scene.
AssetLoadResult AssetLoader::LoadAssetBundle(const std::string& path, bool keepResident) {
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetPath(path);
  request->SetType(engine::TypeRegistry::Instance().Of<engine::AssetBundle>());
  ResolveProvider(path, AssetKind::AssetBundle)->LoadSync(request);
  const AssetLoadResult result = request->Result();
  request->Release();
  if (result.IsValid()) {
    if (keepResident) {
      KeepResident(result.Ref());
    } else {
      KeepForScene(result.Ref());
    }
  }
  return result;
}

AssetLoadRequestPtr AssetLoader::LoadDefaultAssetProvider(const std::string& path) {
  AssetLoadRequestPtr request =
      LoadAsync<DefaultAssetProvider>(path, GetGameObject(), AssetLoadCallback(), 1000);
  if (!request) return nullptr;
  // Adding the callback after the load has started loses nothing: AddCallback calls at once when
  // the request is already finished.
  request->AddCallback(AssetLoadCallback([this, path](AssetLoadRequest* done) {
    defaultProvider_ = dynamic_cast<DefaultAssetProvider*>(done->Asset());
    if (!defaultProvider_) engine::Console::LogError("load DefaultAssetProvider failed," + path);
  }));
  return request;
}

// Tells whether an object is an asset loaded here, which the cloning and holding methods rely on.
// An entry whose reference is no longer managed is erased on the way and reported as not found.
AssetRefPtr AssetLoader::FindAssetRef(engine::Object* object) {
  if (object == nullptr) return nullptr;
  const auto found = loadedAssets_.find(object->GetInstanceID());
  if (found == loadedAssets_.end()) return nullptr;
  if (found->second && found->second->IsManaged()) return found->second;
  loadedAssets_.erase(found);
  return nullptr;
}

void AssetLoader::AddInstanceRef(engine::Object* instance, const AssetRefPtr& ref) {
  if (instance == nullptr) return;
  // Thrown before the map is touched, so a refused instance leaves no empty entry behind.
  if (FindAssetRef(instance)) throw std::logic_error("Object is a asset,this would cause loop reference.");
  InstanceHolds& holds = instanceRefs_[instance->GetInstanceID()];
  // operator[] makes an empty entry for a new instance, and the missing set marks it as such. The
  // instance is stored along with the ID so that ClearInvalidObjects can tell when it has gone.
  if (!holds.refs) {
    holds.instance = instance;
    holds.refs = std::make_unique<AssetRefSet>();
  }
  holds.refs->Add(ref);
}

void AssetLoader::CopyInstanceRefs(engine::Object* instance, const AssetRefSet& refs) {
  if (instance == nullptr) return;
  if (FindAssetRef(instance)) throw std::logic_error("Object is a asset,this would cause loop reference.");
  InstanceHolds& holds = instanceRefs_[instance->GetInstanceID()];
  if (!holds.refs) {
    holds.instance = instance;
    holds.refs = std::make_unique<AssetRefSet>();
  }
  holds.refs->AddAll(refs);
}

void AssetLoader::AttachAsset(engine::Object* instance, engine::Object* asset) {
  // An object that was not loaded here, or null, has no reference, and then nothing is attached.
  if (const AssetRefPtr ref = FindAssetRef(asset)) AddInstanceRef(instance, ref);
}

void AssetLoader::RemoveInstanceRef(engine::Object* instance, engine::Object* asset) {
  if (!engine::IsAlive(instance) || asset == nullptr) return;
  const AssetRefPtr ref = FindAssetRef(asset);
  if (!ref) return;
  const auto holds = instanceRefs_.find(instance->GetInstanceID());
  if (holds == instanceRefs_.end() || !holds->second.refs) return;
  holds->second.refs->Remove(ref);
}

void AssetLoader::ReplaceAsset(engine::Object* instance, engine::Object* newAsset, engine::Object* oldAsset) {
  if (newAsset == oldAsset || !engine::IsAlive(instance)) return;
  // The new asset is attached before the old one is let go, so that anything the two share does
  // not lose its last hold in between.
  AttachAsset(instance, newAsset);
  RemoveInstanceRef(instance, oldAsset);
}

const AssetRefSet* AssetLoader::InstanceRefs(engine::Object* instance) const {
  if (instance == nullptr) return nullptr;
  const auto holds = instanceRefs_.find(instance->GetInstanceID());
  return holds == instanceRefs_.end() ? nullptr : holds->second.refs.get();
}

// Gives a clone the holds it needs to outlive its original. Cloning asset A into X makes X hold A.
// Cloning X into Y finds no asset reference for X, so Y copies the holds of X, and A stays held
// when X is destroyed. A clone of something untracked gets no holds.
engine::Object* AssetLoader::TrackClone(const AssetRefPtr& templateRef, engine::Object* original,
                                        engine::Object* clone) {
  if (clone == nullptr) return nullptr;
  if (templateRef) {
    AddInstanceRef(clone, templateRef);
  } else if (const AssetRefSet* held = InstanceRefs(original)) {
    CopyInstanceRefs(clone, *held);
  }
  return clone;
}

engine::Object* AssetLoader::Instantiate(engine::Object* object) {
  if (object == nullptr) return nullptr;
  const AssetRefPtr ref = FindAssetRef(object);
  engine::Object* clone = nullptr;
  if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) {
    clone = engine::Instantiate(static_cast<const engine::GameObject*>(gameObject));
  } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
    clone = engine::Instantiate(static_cast<const engine::Component*>(component));
  } else {
    // Only game objects and components can be cloned; for any other object the clone stays null
    // and so does the return value.
    engine::Console::LogError("cannot clone " + object->GetName());
  }
  return TrackClone(ref, object, clone);
}

engine::GameObject* AssetLoader::Instantiate(engine::GameObject* original, const engine::Vector3& position,
                                             const engine::Quaternion& rotation, engine::Transform* parent) {
  if (original == nullptr) return nullptr;
  const AssetRefPtr ref = FindAssetRef(original);
  engine::GameObject* clone = engine::Instantiate(original, position, rotation, parent);
  TrackClone(ref, original, clone);
  return clone;
}

engine::GameObject* AssetLoader::Instantiate(engine::GameObject* original, engine::Transform* parent,
                                             bool worldPositionStays) {
  if (original == nullptr) return nullptr;
  const AssetRefPtr ref = FindAssetRef(original);
  engine::GameObject* clone = engine::Instantiate(original, parent, worldPositionStays);
  TrackClone(ref, original, clone);
  return clone;
}

engine::GameObject* AssetLoader::InstantiateTracked(engine::GameObject* original, engine::Transform* parent) {
  // Checked before Instance is used: without a loader, for instance during shutdown, the clone is
  // still made, but no references are tracked for it.
  if (IsReleased() || !HasInstance()) return engine::Instantiate(original, parent, false);
  return Instance()->Instantiate(original, parent, false);
}

engine::Object* AssetLoader::InstantiateTracked(engine::Object* object) {
  if (IsReleased() || !HasInstance()) {
    if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) {
      return engine::Instantiate(static_cast<const engine::GameObject*>(gameObject));
    }
    if (auto* component = dynamic_cast<engine::Component*>(object)) {
      return engine::Instantiate(static_cast<const engine::Component*>(component));
    }
    return nullptr;
  }
  return Instance()->Instantiate(object);
}

engine::GameObject* AssetLoader::LoadAndInstantiate(const std::string& path) {
  AssetLoadRequestPtr request = LoadSync<engine::GameObject>(path);
  if (!request) return nullptr;
  // The pointer is read before Release, after which the record no longer belongs to this method.
  // The clone then takes its own hold on the asset through TrackClone.
  engine::Object* asset = request->Result().IsValid() ? request->Asset() : nullptr;
  request->Release();
  return dynamic_cast<engine::GameObject*>(asset != nullptr ? Instantiate(asset) : nullptr);
}

void AssetLoader::Destroy(engine::Object* object) {
  // The instance's holds are not dropped here; ClearInvalidObjects releases them in a later sweep,
  // when the instance is found gone.
  if (object != nullptr) engine::Destroy(object);
}

void AssetLoader::UnloadUnused(bool force) {
  // Comes first, so that holds of destroyed instances are gone before the roots decide what is
  // unused.
  ClearInvalidObjects();
  // Iterates over a copy, so a change to roots_ during an unload cannot break the loop, and each
  // root stays alive until its turn is over.
  for (const auto& root : std::vector<std::shared_ptr<BundleManager>>(roots_)) {
    try {
      if (force) {
        root->UnloadAll();
      } else {
        // The second pass frees dependencies the first one let go.
        root->UnloadUnused(-1);
        root->UnloadUnused(-1);
      }
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
  for (const auto& [name, group] : std::map<std::string, std::shared_ptr<WebLoadGroup>>(webGroups_)) {
    try {
      group->Sweep(force);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
}

// Spreads the unloading over frames: each call to a root does a limited number of steps, and the
// task waits a frame between calls. The step counter runs on across all roots.
engine::Task AssetLoader::UnloadUnusedStepwise(std::int32_t stepsPerCall) {
  std::int32_t steps = 0;
  ClearInvalidObjects();
  // Weak: a stopped task's locals must not end a root.
  std::vector<std::weak_ptr<BundleManager>> roots(roots_.begin(), roots_.end());
  for (const std::weak_ptr<BundleManager>& weak : roots) {
    while (true) {
      // Starts as true so that a root that has ended, or one that throws, counts as done and the
      // loop moves on.
      bool done = true;
      if (const std::shared_ptr<BundleManager> root = weak.lock()) {
        try {
          done = root->UnloadUnused(stepsPerCall);
        } catch (const std::exception& error) {
          engine::Console::LogException(error);
        }
      }
      if (done) break;
      ++steps;
      if (steps >= 100) {
        DebugLog::LogWarning("too many unload unued step:" + std::to_string(steps));
        break;
      }
      co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
  }
}

// Empties memory between two scenes: the transition scene is loaded first if one is named, then
// the old scene's references are released, unused bundles are unloaded, and only then is the new
// scene loaded. The strings are taken by value because the coroutine still needs them after its
// waits, when the caller's arguments may be gone.
engine::Task AssetLoader::SwitchScene(std::string scenePath, std::string transitionScene,
                                      std::int32_t stepsPerCall) {
  if (!transitionScene.empty()) {
    std::shared_ptr<engine::SceneLoadOperation> transition =
        engine::LoadSceneAsync(transitionScene, engine::LoadSceneMode::Single);
    co_await transition;
  }
  ReleaseSceneRefs();
  co_await UnloadUnusedStepwise(stepsPerCall);
  // The provider keeps the scene's bundle for the scene.
  co_await ResolveProvider(scenePath, AssetKind::Asset)->LoadScene(scenePath, engine::LoadSceneMode::Single);
}

AssetLoadRequestPtr AssetLoader::MakeWebRequest(const std::string& groupName, const std::string& url,
                                                engine::GameObject* owner, const AssetLoadCallback& callback,
                                                std::int32_t priority) {
  // Matches the test in QueueTask, where only priorities above 100 are sure to go to
  // StartAsyncLoad, the one place that hands requests to web groups. At 100 a request could end up
  // in LoadNow, which looks for a bundle provider.
  if (priority < 101) throw std::invalid_argument("Load From web not support sync mode." + url);
  if (!webGroups_.contains(groupName)) AddWebGroup(groupName, 5);
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetUrl(url);
  request->SetOwner(owner);
  request->SetPriority(priority);
  if (callback) request->AddCallback(callback);
  // StartAsyncLoad reads this parameter to find the group that serves the request.
  request->SetParam("__webGroup", groupName);
  return request;
}

AssetLoadRequestPtr AssetLoader::LoadWebRequest(const std::string& groupName,
                                                std::shared_ptr<engine::WebRequest> webRequest,
                                                engine::GameObject* owner, const AssetLoadCallback& callback,
                                                std::int32_t priority) {
  if (!webRequest) throw std::invalid_argument("LoadWebRequest: no web request");
  AssetLoadRequestPtr request = MakeWebRequest(groupName, webRequest->GetUrl(), owner, callback, priority);
  request->SetParam("__webRequest", std::move(webRequest));
  Enqueue(request);
  return request;
}

AssetLoadRequestPtr AssetLoader::LoadWebTexture(const std::string& groupName, const std::string& url,
                                                engine::GameObject* owner, const AssetLoadCallback& callback,
                                                std::int32_t priority) {
  AssetLoadRequestPtr request = MakeWebRequest(groupName, url, owner, callback, priority);
  request->SetType(engine::TypeRegistry::Instance().Of<engine::Texture2D>());
  Enqueue(request);
  return request;
}

void AssetLoader::AddWebGroup(const std::string& name, std::int32_t capacity) {
  // An existing group keeps its capacity; the new value is ignored.
  if (webGroups_.contains(name)) {
    engine::Console::LogError("already has group name:" + name);
    return;
  }
  std::shared_ptr<WebLoadGroup> group = WebLoadGroup::Create(name, this);
  group->SetCapacity(capacity);
  webGroups_.emplace(name, group);
  StartCoroutine(WebLoadGroup::SweepTask(group));
}

WebLoadGroup* AssetLoader::GetWebGroup(const std::string& name) const {
  const auto found = webGroups_.find(name);
  return found == webGroups_.end() ? nullptr : found->second.get();
}

AssetLoadStatus AssetLoader::GetDownloadStatus(const std::string& path) {
  // The raw pointer stays good after the temporary shared pointer ends, because providers_ or
  // invalidProvider_ still owns the provider. A provider of another kind casts to null and gives
  // NotExist.
  auto* provider = dynamic_cast<BundleAssetProvider*>(ResolveProvider(path, AssetKind::Asset).get());
  BundleManager* root = provider != nullptr ? provider->Root() : nullptr;
  if (root == nullptr || root->WaitTracker() == nullptr) return AssetLoadStatus::NotExist;
  return root->WaitTracker()->GetStatusOrWait(path, provider->BundleName());
}

std::shared_ptr<BundleWaiter> AssetLoader::GetDownloadWaiter(const std::string& path) {
  auto* provider = dynamic_cast<BundleAssetProvider*>(ResolveProvider(path, AssetKind::Asset).get());
  BundleManager* root = provider != nullptr ? provider->Root() : nullptr;
  if (root == nullptr || root->WaitTracker() == nullptr) return nullptr;
  return root->WaitTracker()->GetWaiter(path);
}

void AssetLoader::OnBundleDownloaded(const std::string& filePath, bool success) {
  StartCoroutine(DownloadedTask(filePath, success));
}

engine::Task AssetLoader::DownloadedTask(std::string filePath, bool success) {
  co_await engine::NextFrame{};
  for (const auto& root : std::vector<std::shared_ptr<BundleManager>>(roots_)) {
    const std::string folder = root->FolderName();
    // rfind from position 0 tests for a prefix. With the folder "ab", the file "ab/ui/ab_main"
    // leaves "/ui/ab_main" and then "ui/ab_main", while "x/ab/ui" is skipped.
    if (folder.empty() || filePath.rfind(folder, 0) != 0) continue;
    // Only the leading folder goes: a bundle name may contain the folder's name again.
    std::string bundleName = filePath.substr(folder.size());
    // If nothing but separators is left, the search gives npos and min limits the erase to the
    // whole string.
    bundleName.erase(0, std::min(bundleName.size(), bundleName.find_first_not_of("/\\")));
    try {
      root->OnBundleDownloaded(bundleName, success ? AssetLoadStatus::Succeed : AssetLoadStatus::NotExist);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
}

void AssetLoader::ReleaseSceneRefs() {
  sceneRefs_.ReleaseAll();
  preloadRefs_.ReleaseAll();
}

void AssetLoader::ClearInvalidObjects() {
  scratchIds_.clear();
  // The IDs are gathered first and erased afterwards, since erasing from the map inside its own
  // range loop would invalidate the iterator.
  for (const auto& [id, holds] : instanceRefs_) {
    if (!holds.instance) scratchIds_.push_back(id);
  }
  for (const int id : scratchIds_) {
    const auto found = instanceRefs_.find(id);
    try {
      if (found->second.refs) found->second.refs->ReleaseAll();
    } catch (const std::exception& error) {
      // One bad set must not keep the others (or later sweeps) from running.
      engine::Console::LogException(error);
    }
    instanceRefs_.erase(found);
  }
  scratchIds_.clear();
  // Runs after the instance holds are released, so references that stopped being managed through
  // that are dropped in the same sweep.
  for (const auto& [id, ref] : loadedAssets_) {
    if (!ref || !ref->IsManaged()) scratchIds_.push_back(id);
  }
  for (const int id : scratchIds_) loadedAssets_.erase(id);
  scratchIds_.clear();
}

void AssetLoader::OnRelease() {
  // Providers are built on the roots, so the cached ones are let go before the roots are disposed.
  // A root that throws does not keep the others from being disposed.
  providers_.clear();
  misses_.Clear();
  for (const auto& root : roots_) {
    try {
      root->Dispose();
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
  roots_.clear();
}

}  // namespace club
