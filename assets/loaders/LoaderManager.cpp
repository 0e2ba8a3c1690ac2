#include "assets/loaders/LoaderManager.h"

#include <algorithm>
#include <exception>

#include "assets/bundles/BundleLoader.h"
#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/LoaderGroup.h"
#include "assets/loaders/ResourceLoader.h"
#include "assets/loaders/ResourcesSetting.h"
#include "assets/web/WebLoader.h"
#include "core/app/AppContainer.h"
#include "core/app/ManagerNames.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"

namespace club {

LoaderManager* LoaderManager::Instance() {
  ManagerContainer& container = AppContainer();
  if (!registered_ && container.FindManagerComponent(ManagerNames::Loader) == nullptr) Register();
  LoaderManager* manager = container.CachedManager<LoaderManager>(ManagerNames::Loader);
  return manager != nullptr && !manager->shutDown_ ? manager : nullptr;
}

LoaderManager* LoaderManager::Register() {
  registered_ = true;
  engine::GameObject* object = engine::GameObject::Create(ManagerNames::Loader);
  engine::DontDestroyOnLoad(object);
  auto* manager = object->AddComponent<LoaderManager>();
  const engine::Ref<LoaderManager> ref(manager);
  auto wrapper = std::make_shared<SyncManagerWrapper>(std::function<void()>{}, [ref] {
    if (LoaderManager* live = ref.Get()) live->Shutdown();
  });
  AppContainer().AddManagerSync<LoaderManager>(ManagerNames::Loader, std::move(wrapper), manager);
  return manager;
}

LoaderPtr LoaderManager::Load(const std::string& path, LoaderCallback callback, bool unloadAllOnRelease,
                              club::AssetType assetType, LoadSourceType loadSource, bool fromWeb) {
  if (path.empty() || shutDown_) return nullptr;
  LoaderPtr loader = GetOrCreate(path, unloadAllOnRelease, loadSource, fromWeb);
  loader->Sequence = nextSequence_++;
  loader->AssetType = assetType;
  if (!loader->IsDone) {
    loader->AddCallback(std::move(callback));
  } else if (callback) {
    StartCoroutine(DeliverNextFrame(loader, std::move(callback)));
  }
  return loader;
}

std::shared_ptr<LoaderGroup> LoaderManager::LoadGroup(const std::vector<std::string>& paths,
                                                      LoaderGroupCallback callback, bool unloadAllOnRelease,
                                                      club::AssetType assetType, LoadSourceType loadSource,
                                                      bool fromWeb,
                                                      std::optional<std::vector<std::any>> args) {
  return LoaderGroup::Create(paths, std::move(callback), unloadAllOnRelease, assetType, loadSource, fromWeb,
                             std::move(args));
}

LoaderPtr LoaderManager::Find(const std::string& path) const {
  const auto found = byPath_.find(path);
  return found != byPath_.end() ? found->second : nullptr;
}

LoaderPtr LoaderManager::GetOrCreate(const std::string& path, bool unloadAllOnRelease,
                                     LoadSourceType loadSource, bool fromWeb) {
  if (LoaderPtr found = Find(path)) {
    found->UnloadAllOnRelease = unloadAllOnRelease;
    return found;
  }
  LoaderPtr loader;
  if (fromWeb) {
    loader = std::make_shared<WebLoader>();
  } else if (ResourcesSetting::AssetLoadMode == ResourcesSetting::LoaderType_Local) {
    loader = std::make_shared<ResourceLoader>();
  } else if (ResourcesSetting::AssetLoadMode == ResourcesSetting::LoaderType_AssetBundle) {
    loader = std::make_shared<BundleLoader>();
  } else {
    loader = std::make_shared<WebLoader>();
  }
  loader->UnloadAllOnRelease = unloadAllOnRelease;
  loader->Path = path;
  loader->LoadSource = loadSource;
  loader->SetManager(this);
  loader->AddCallback(LoaderCallback(this, &LoaderManager::OnLoaderFinished));
  byPath_[path] = loader;
  if (static_cast<std::int32_t>(running_.size()) < MaxRunning) {
    StartLoad(loader);
  } else {
    waiting_.push_back(loader);
  }
  return loader;
}

void LoaderManager::StartLoad(const LoaderPtr& loader) {
  // Listed before it starts: a load that ends inside the start finds itself in the running list.
  running_.push_back(loader);
  StartCoroutine(loader->LoadRoutine());
}

void LoaderManager::OnLoaderFinished(BaseLoader* loader) {
  const auto running = std::find_if(running_.begin(), running_.end(),
                                    [loader](const LoaderPtr& entry) { return entry.get() == loader; });
  LoaderPtr finished = running != running_.end() ? *running : loader->shared_from_this();
  if (running != running_.end()) running_.erase(running);
  finished_.push_back(std::move(finished));
  if (waiting_.empty() || shutDown_) return;
  std::sort(waiting_.begin(), waiting_.end(), &LoaderManager::WaitsLonger);
  LoaderPtr next = waiting_.front();
  waiting_.erase(waiting_.begin());
  StartLoad(next);
}

// True when a goes before b: the higher asset type, then the more recent request.
bool LoaderManager::WaitsLonger(const LoaderPtr& a, const LoaderPtr& b) {
  if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
  if (a->AssetType != b->AssetType) return a->AssetType > b->AssetType;
  return a->Sequence > b->Sequence;
}

engine::Task LoaderManager::DeliverNextFrame(LoaderPtr loader, LoaderCallback callback) {
  if (loader == nullptr) co_return;
  loader->SetRefCount(loader->RefCount() + 1);
  co_await engine::NextFrame{};
  GuardedCall(
      engine::LogType::Warning, [&] { return "Loader callback of \"" + loader->Path + "\" failed"; },
      [&] { callback(loader.get()); });
  loader->SetRefCount(loader->RefCount() - 1);
}

void LoaderManager::RemoveFinished(const LoaderPtr& loader) {
  if (loader == nullptr || loader->RefCount() >= 1 || !loader->AutoRelease) return;
  const auto found = std::find(finished_.begin(), finished_.end(), loader);
  if (found == finished_.end()) return;
  finished_.erase(found);
  const auto indexed = byPath_.find(loader->Path);
  if (indexed != byPath_.end() && indexed->second == loader) byPath_.erase(indexed);
}

void LoaderManager::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  StopAllCoroutines();
  std::vector<LoaderPtr> unfinished = std::move(running_);
  unfinished.insert(unfinished.end(), waiting_.begin(), waiting_.end());
  running_.clear();
  waiting_.clear();
  finished_.clear();
  byPath_.clear();
  for (const LoaderPtr& loader : unfinished) loader->Abort(ShutdownError);
  // Loaders that ended in the callbacks above came back to the finished list.
  finished_.clear();
}

void LoaderManager::OnDestroy() {
  Shutdown();
}

}  // namespace club
