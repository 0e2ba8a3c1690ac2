/*
 * Turns asset paths into loaded assets and keeps the references that hold them in memory. A
 * request is filled in, then Enqueue either loads it on the spot or queues it for QueueTask, which
 * works within a per-frame budget; both roads ask ResolveProvider which bundle root serves the
 * path. OnRequestFinished then takes the request off the in-flight list and records its asset, so
 * that FindAssetRef and the instance holds can find it by instance id. Coroutines in the
 * background return released requests to the pool and sweep out entries whose instance or asset is
 * gone. Roots have to be added before their paths are asked for, because the provider found for a
 * path is cached.
 */
#include "assets/AssetLoader.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "assets/BundleManager.h"
#include "core/DebugLog.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundle.h"

namespace club {

AssetKind AssetLoader::KindOf(const AssetLoadRequest& request) {
  const engine::TypeInfo* bundleType = engine::TypeRegistry::Instance().Of<engine::AssetBundle>();
  // A request without a type counts as a plain asset.
  return request.Type() != nullptr && request.Type() == bundleType ? AssetKind::AssetBundle
                                                                   : AssetKind::Asset;
}

void AssetLoader::Enqueue(const AssetLoadRequestPtr& request) {
  if (!request) return;
  // Priorities below 1 skip the queue and its budget. LoadSync depends on this by passing 0.
  if (Mode == AssetLoadMode::ForceSync || request->Priority() < 1) {
    LoadNow(request);
    return;
  }
  // Both tasks loop without end, so the flag keeps a second pair from being started.
  if (!queueStarted_) {
    queueStarted_ = true;
    StartCoroutine(QueueTask());
    StartCoroutine(SweepTask());
  }
  // The queue holds the record: released meanwhile, it stays out of the pool until popped.
  request->AddHold();
  // The generation is noted beside the pointer so that QueueTask can tell whether the record still
  // stands for this load when it is popped.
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
  // Everything has to be set on the request before this call, because with priority 0 or in
  // ForceSync mode the load runs inside it.
  Enqueue(request);
  return request;
}

AssetLoadRequestPtr AssetLoader::LoadAsync(const std::string& path, const AssetLoadCallback& callback,
                                           const engine::TypeInfo* type, std::int32_t priority) {
  return LoadAsync(path, nullptr, callback, type, priority);
}

AssetLoadRequestPtr AssetLoader::LoadSync(const std::string& path, const engine::TypeInfo* type,
                                          engine::GameObject* owner) {
  return LoadAsync(path, owner, AssetLoadCallback(), type, 0);
}

AssetLoadRequestPtr AssetLoader::Preload(const std::string& path, const engine::TypeInfo* type,
                                         std::int32_t priority) {
  if (path.empty()) {
    DebugLog::LogWarning("empty path.");
    return nullptr;
  }
  // The path goes in before the load starts: OnRequestFinished looks it up, and an immediate load
  // can finish within the next call.
  preloadPaths_.insert(path);
  return LoadAsync(path, nullptr, AssetLoadCallback(), type, priority);
}

// Covers queued and asynchronous loads only; a load made by LoadNow appears in neither container.
bool AssetLoader::IsBusy() {
  return !queue_.IsEmpty() || !inFlight_.empty();
}

void AssetLoader::LoadNow(const AssetLoadRequestPtr& request) {
  const std::shared_ptr<AssetProvider> provider = ResolveProvider(request->Path(), KindOf(*request));
  AssetLoadResult loaded;
  // An asset already in memory finishes at once and does not count towards LoadsThisFrame, so hits
  // cost the queue no budget.
  if (provider->TryGetLoaded(loaded)) {
    request->SetResult(loaded);
    request->Finish();
    return;
  }
  ++LoadsThisFrame;
  provider->LoadSync(request);
}

void AssetLoader::StartAsyncLoad(const AssetLoadRequestPtr& request) {
  // The list entry and the hold belong together: whoever erases the entry drops the hold. Both
  // come before anything below can finish the request, otherwise OnRequestFinished would find
  // nothing to remove.
  inFlight_.push_back(request);
  request->AddHold();
  if (request->IsWeb()) {
    // The web groups come with the web loads; until then nothing serves a URL.
    engine::Console::LogError("no web group serves:" + request->Url());
    FailRequest(request);
    return;
  }
  const std::shared_ptr<AssetProvider> provider = ResolveProvider(request->Path(), KindOf(*request));
  AssetLoadResult loaded;
  if (provider->TryGetLoaded(loaded)) {
    request->SetResult(loaded);
    request->Finish();
    return;
  }
  ++LoadsThisFrame;
  provider->LoadAsync(request);
}

void AssetLoader::FailRequest(const AssetLoadRequestPtr& request) {
  if (!request->IsFinished()) {
    request->SetResult(AssetLoadResult::Invalid());
    request->Finish();
  }
  // Finished already (a callback failed after the finish): make sure nothing still holds it.
  const auto found = std::find(inFlight_.begin(), inFlight_.end(), request);
  // The hold is dropped only if the entry is still listed, so a request that OnRequestFinished has
  // already taken off does not lose a second one.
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
      // Dropping the queue's hold before the checks lets a skipped request go back to the pool.
      item.request->DropHold();
      // Released (and possibly handed out again) while queued, or its owner is gone: dropped.
      if (item.generation != item.request->Generation() || !item.request->IsValid()) continue;
      try {
        // Priorities 1 to 100 load synchronously until the frame's sync limit is used up, then
        // asynchronously up to MaxLoadsPerFrame. With limits of 2 and 5, five uncached requests of
        // priority 10 would give two sync loads and three async ones, and a sixth would wait for
        // the next frame.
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
    // Cleared right after the yield and just before the queue is drained again, so loads made
    // elsewhere between two passes do not use up this budget.
    LoadsThisFrame = 0;
  }
}

engine::Task AssetLoader::SweepTask() {
  while (true) {
    // Caught inside the loop, so a failed sweep is logged and the next one still runs after the
    // interval.
    try {
      ClearInvalidObjects();
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
    co_await engine::WaitForSeconds{clearInvalidObjInterval};
  }
}

engine::Task AssetLoader::RecycleTask() {
  co_await engine::NextFrame{};
  while (true) {
    const std::int32_t frame = engine::Time::GetFrameCount();
    std::vector<AssetLoadRequestPtr> kept;
    std::vector<AssetLoadRequestPtr> list;
    // Working on a swapped-out list lets Recycle append to recycle_ while this loop runs without
    // upsetting the iteration.
    list.swap(recycle_);
    for (AssetLoadRequestPtr& request : list) {
      // A request released in frame 10 is kept during frame 10 (10 >= 10) and can be pooled from
      // frame 11 on, so code still running in the frame of the release does not see its record
      // reused.
      try {
        // Still queued or loading, or released this very frame: not yet.
        if (request->InUse() || request->IsHeld() || request->ReleasedFrame() >= frame) {
          // A request in use again leaves the list altogether; it has to come back through Recycle
          // at its next release.
          if (!request->InUse()) kept.push_back(std::move(request));
          continue;
        }
        AssetLoadRequest::ReturnToPool(std::move(request));
      } catch (const std::exception& error) {
        engine::Console::LogException(error);
      }
    }
    // Kept requests go in front of those released during the loop, which preserves the order of
    // release.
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
  if (found != inFlight_.end()) {
    inFlight_.erase(found);
    request.DropHold();
  }
  const AssetLoadResult& result = request.Result();
  if (!result.IsValid()) return;
  // Keyed by the asset's instance id, which is how FindAssetRef later recognises an object as a
  // loaded asset.
  loadedAssets_[result.Asset()->GetInstanceID()] = result.Ref();
  const auto preload = preloadPaths_.find(request.Path());
  // The first finished load of a preloaded path puts the asset in the preload set and uses up the
  // path entry. A later load of the same path finds no entry and takes the asset out again, so
  // from then on the preload no longer keeps it alive.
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
    // Two roots with the same RootPath would claim the same paths, so the later one is refused,
    // before its sweep task is started.
    if (existing->RootPath == root->RootPath) {
      DebugLog::LogWarning("already has bundle root:" + existing->RootPath);
      return;
    }
  }
  roots_.push_back(root);
  StartCoroutine(BundleManager::BundleSweepTask(root));
  // Shaders stay resident once loaded, and OnShaderLoaded is raised only when this preload has
  // run.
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

std::shared_ptr<AssetProvider> AssetLoader::ResolveProvider(const std::string& path, AssetKind kind) {
  // Cached by path alone: the first request for a path settles its provider until OnRelease clears
  // the cache.
  const auto cached = providers_.find(path);
  if (cached != providers_.end()) return cached->second;
  std::shared_ptr<AssetProvider> provider;
  if (kind == AssetKind::AssetBundle) {
    // Roots are tried in the order they were added, and the first that claims the path wins.
    for (const auto& root : roots_) {
      if (!root->Claims(path)) continue;
      std::string bundleName = path;
      // With RootPath "data/ui" and path "data/ui/icons", the erase leaves "/icons" and the trim
      // below "icons". A path with nothing but separators after the root becomes empty. Claims
      // must imply that the path contains RootPath, since erase throws when find returns npos.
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
  // A failed lookup is cached as well, so the error is logged once per path and a root added
  // afterwards does not change the answer.
  if (!provider) provider = std::make_shared<InvalidAssetProvider>();
  providers_.emplace(path, provider);
  return provider;
}

AssetLoadResult AssetLoader::LoadAssetBundle(const std::string& path, bool keepResident) {
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetPath(path);
  request->SetType(engine::TypeRegistry::Instance().Of<engine::AssetBundle>());
  // Goes straight to the provider, past the queue, the budget and the in-flight list.
  ResolveProvider(path, AssetKind::AssetBundle)->LoadSync(request);
  // Copied before the release, because the record may be reused after it.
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
  // Priority 1000 is above the 100 that QueueTask allows for sync loads, so outside ForceSync mode
  // this one loads asynchronously.
  AssetLoadRequestPtr request =
      LoadAsync<DefaultAssetProvider>(path, GetGameObject(), AssetLoadCallback(), 1000);
  if (!request) return nullptr;
  request->AddCallback(AssetLoadCallback([this, path](AssetLoadRequest* done) {
    // A failed load or an asset of another type leaves defaultProvider_ null, even if an earlier
    // load had set it.
    defaultProvider_ = dynamic_cast<DefaultAssetProvider*>(done->Asset());
    if (!defaultProvider_) engine::Console::LogError("load DefaultAssetProvider failed," + path);
  }));
  return request;
}

AssetRefPtr AssetLoader::FindAssetRef(engine::Object* object) {
  if (object == nullptr) return nullptr;
  const auto found = loadedAssets_.find(object->GetInstanceID());
  if (found == loadedAssets_.end()) return nullptr;
  // An entry whose reference is no longer managed is erased on lookup, so callers need not wait
  // for the sweep to get null.
  if (found->second && found->second->IsManaged()) return found->second;
  loadedAssets_.erase(found);
  return nullptr;
}

void AssetLoader::AddInstanceRef(engine::Object* instance, const AssetRefPtr& ref) {
  if (instance == nullptr) return;
  // Only instances may hold references here; an object that is itself a loaded asset is refused
  // before any entry is made for it.
  if (FindAssetRef(instance)) throw std::logic_error("Object is a asset,this would cause loop reference.");
  InstanceHolds& holds = instanceRefs_[instance->GetInstanceID()];
  if (!holds.refs) {
    holds.instance = instance;
    holds.refs = std::make_unique<AssetRefSet>();
  }
  holds.refs->Add(ref);
}

// Does nothing when the asset is not a known loaded one or the instance holds no references.
void AssetLoader::RemoveInstanceRef(engine::Object* instance, engine::Object* asset) {
  if (instance == nullptr || asset == nullptr) return;
  const AssetRefPtr ref = FindAssetRef(asset);
  if (!ref) return;
  const auto holds = instanceRefs_.find(instance->GetInstanceID());
  if (holds == instanceRefs_.end() || !holds->second.refs) return;
  holds->second.refs->Remove(ref);
}

// Lets go of the scene's and the preloads' references only; those held by instances and the
// resident ones stay.
void AssetLoader::ReleaseSceneRefs() {
  sceneRefs_.ReleaseAll();
  preloadRefs_.ReleaseAll();
}

void AssetLoader::ClearInvalidObjects() {
  // Ids are collected first and erased afterwards, since erasing inside the range loop would
  // invalidate its iterator. Instances come before assets because letting go of their references
  // may leave assets unmanaged, which the second pass then removes in the same sweep.
  scratchIds_.clear();
  for (const auto& [id, holds] : instanceRefs_) {
    if (!holds.instance) scratchIds_.push_back(id);
  }
  for (const int id : scratchIds_) {
    const auto found = instanceRefs_.find(id);
    if (found->second.refs) found->second.refs->ReleaseAll();
    instanceRefs_.erase(found);
  }
  scratchIds_.clear();
  for (const auto& [id, ref] : loadedAssets_) {
    if (!ref || !ref->IsManaged()) scratchIds_.push_back(id);
  }
  for (const int id : scratchIds_) loadedAssets_.erase(id);
  scratchIds_.clear();
}

void AssetLoader::OnRelease() {
  // Cached bundle providers share ownership of their roots, so they go first. Each root is
  // disposed in its own try block, so one that throws does not keep the others from being
  // disposed.
  providers_.clear();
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
