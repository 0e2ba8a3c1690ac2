/*
 * Loads several paths as one unit and calls the group's callbacks once, when the last loader is
 * done. Create takes one reference on each distinct loader, each finishing loader reports to
 * OnLoaderDone, and Fire runs the callbacks. CheckRelease gives those references back once, when
 * the loads are done and the group's own count is below 1. A callback that needs the loaders for
 * longer must therefore Retain the group.
 */
#include "assets/loaders/LoaderGroup.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/LoaderManager.h"
#include "core/app/AppContainer.h"
#include "core/app/CoroutineHost.h"
#include "core/app/ManagerNames.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

// Where an empty group waits its frame: the loader manager while there is one, else a host of
// its own (made once, kept across scene changes).
engine::MonoBehaviour* TaskHost() {
  if (AppContainerExists()) {
    auto* manager =
        dynamic_cast<LoaderManager*>(AppContainer().FindManagerComponent(ManagerNames::Loader));
    if (engine::IsAlive(manager) && !manager->IsShutDown()) return manager;
  }
  static engine::Ref<CoroutineHost> host;
  if (!host) host = CoroutineHost::Create("LoaderGroupHost");
  return host.Get();
}

}  // namespace

std::shared_ptr<LoaderGroup> LoaderGroup::Create(const std::vector<std::string>& paths,
                                                 LoaderGroupCallback callback, bool unloadAllOnRelease,
                                                 club::AssetType assetType, LoadSourceType loadSource,
                                                 bool fromWeb, std::optional<std::vector<std::any>> args) {
  std::shared_ptr<LoaderGroup> group(new LoaderGroup());
  // The callback holds the group by shared pointer, so the group stays alive while a loader still
  // keeps the callback, even if the caller drops the result.
  const LoaderCallback onDone([group](BaseLoader* loader) { group->OnLoaderDone(loader); });
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    LoaderManager* manager = LoaderManager::Instance();
    if (manager == nullptr) continue;
    LoaderPtr loader = manager->Load(path, onDone, unloadAllOnRelease, assetType, loadSource, fromWeb);
    if (loader == nullptr) continue;
    // A loader returned for two paths is listed and counted once, matching the single reference
    // CheckRelease gives back. If "a", "b", "a" yield two loaders, Count is 2.
    if (std::find(group->loaders_.begin(), group->loaders_.end(), loader) != group->loaders_.end()) continue;
    group->loaders_.push_back(loader);
    loader->SetRefCount(loader->RefCount() + 1);
  }
  group->fired_ = false;
  if (callback) group->callbacks_.push_back(std::move(callback));
  if (args && !args->empty()) group->args_ = std::move(args);
  // With no loaders there is nothing to call OnLoaderDone, so a task fires the group a frame
  // later, after the caller has received it.
  if (group->loaders_.empty()) {
    if (engine::MonoBehaviour* host = TaskHost()) host->StartCoroutine(FireNextFrame(group));
  }
  return group;
}

bool LoaderGroup::IsDone() const {
  // True for an empty group as well, which lets its CheckRelease run through.
  return std::all_of(loaders_.begin(), loaders_.end(),
                     [](const LoaderPtr& loader) { return loader->IsDone; });
}

bool LoaderGroup::HasError() const {
  return std::any_of(loaders_.begin(), loaders_.end(),
                     [](const LoaderPtr& loader) { return !loader->Error.empty(); });
}

std::int32_t LoaderGroup::DoneCount() const {
  return static_cast<std::int32_t>(std::count_if(loaders_.begin(), loaders_.end(),
                                                 [](const LoaderPtr& loader) { return loader->IsDone; }));
}

float LoaderGroup::Progress() const {
  const std::int32_t count = Count();
  const std::int32_t done = DoneCount();
  // Counts finished loaders, not their partial progress: 1 of 4 done gives 0.25. An empty group
  // reports 0 although IsDone is true.
  if (count < 1 || done < 1) return 0.0f;
  return static_cast<float>(done) / static_cast<float>(count);
}

BaseLoader* LoaderGroup::GetLoader(std::int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return loaders_[static_cast<std::size_t>(index)].get();
}

void LoaderGroup::SetRefCount(std::int32_t count) {
  if (count == refCount_) return;
  refCount_ = count;
  if (refCount_ < 1) CheckRelease();
}

void LoaderGroup::Retain() {
  ++refCount_;
  if (refCount_ < 1) CheckRelease();
}

void LoaderGroup::Release() {
  --refCount_;
  if (refCount_ < 1) CheckRelease();
}

void LoaderGroup::LoadAllAssets() {
  LoadAssetsFrom(0);
}

void LoaderGroup::LoadDependencyAssets() {
  LoadAssetsFrom(1);
}

void LoaderGroup::LoadAssetsFrom(std::size_t first) {
  // Walks from the last loader down to first, so the main loader at index 0 comes after its
  // dependencies. With three loaders, LoadDependencyAssets visits 2, then 1. Unfinished ones are
  // passed over.
  for (std::size_t i = loaders_.size(); i > first; --i) {
    const LoaderPtr& loader = loaders_[i - 1];
    if (loader->IsDone) loader->GetAllAssets();
  }
}

void LoaderGroup::ReleaseMainLoader() {
  if (loaders_.empty()) return;
  // The flag has to be set first, since setting the count to 0 may release and reset the loader at
  // once. The count is overwritten, whatever other holders added to it.
  loaders_.front()->UnloadAllOnRelease = true;
  loaders_.front()->SetRefCount(0);
}

engine::Task LoaderGroup::WaitRoutine() {
  return Wait(shared_from_this());
}

engine::Task LoaderGroup::Wait(std::shared_ptr<LoaderGroup> self) {
  for (;;) {
    // Read before the wait, so the task ends one frame after the step that found the group done,
    // and takes at least one frame even when everything was loaded already.
    const bool done = self->IsDone();
    co_await engine::NextFrame{};
    if (done) break;
  }
}

engine::Task LoaderGroup::FireNextFrame(std::shared_ptr<LoaderGroup> self) {
  co_await engine::NextFrame{};
  if (!self->fired_) self->Fire();
}

void LoaderGroup::OnLoaderDone(BaseLoader*) {
  // BaseLoader sets IsDone before its callbacks, so the last loader to finish already counts as
  // done here; earlier ones return.
  if (fired_ || !IsDone()) return;
  Fire();
}

void LoaderGroup::Fire() {
  // Set before the callbacks so that a loader reporting during them cannot fire the group a second
  // time.
  fired_ = true;
  // The group may lose its last holder inside its callback.
  const std::shared_ptr<LoaderGroup> keep = shared_from_this();
  // Walks a copy, so changes to the member list cannot disturb the loop.
  const std::vector<LoaderGroupCallback> callbacks = callbacks_;
  for (const LoaderGroupCallback& callback : callbacks) {
    GuardedCall(engine::LogType::Exception, "LoaderGroup callback failed", [&] { callback(this); });
  }
  CheckRelease();
}

void LoaderGroup::CheckRelease() {
  // A Release before the loads end stops here; Fire checks again after the callbacks, so the
  // loaders are still given back.
  if (loadersReleased_ || refCount_ >= 1 || !IsDone()) return;
  // Marked before the loop so that a nested call cannot lower the counts twice.
  loadersReleased_ = true;
  // Each loader may reset itself inside its release; the list keeps it alive meanwhile.
  const std::vector<LoaderPtr> loaders = loaders_;
  for (const LoaderPtr& loader : loaders) loader->SetRefCount(loader->RefCount() - 1);
}

}  // namespace club
