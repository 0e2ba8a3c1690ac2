/*
 * Carries out load requests for one path, either finishing them at once as invalid or passing them
 * to a bundle manager. The bundle provider holds that manager weakly and locks it again on each
 * call, so a provider that outlives its root answers with an invalid result instead of keeping the
 * root alive.
 */
#include "assets/loaders/AssetProvider.h"

#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/BundleManager.h"

namespace club {

namespace {

engine::Task Nothing() {
  co_return;
}

}  // namespace

bool InvalidAssetProvider::TryGetLoaded(AssetLoadResult& result) {
  result = AssetLoadResult::Invalid();
  return false;
}

bool InvalidAssetProvider::LoadSync(const AssetLoadRequestPtr& request) {
  request->SetResult(AssetLoadResult::Invalid());
  request->Finish();
  return false;
}

bool InvalidAssetProvider::LoadAsync(const AssetLoadRequestPtr& request) {
  return LoadSync(request);
}

engine::Task InvalidAssetProvider::LoadScene(std::string /*scenePath*/, engine::LoadSceneMode /*mode*/) {
  return Nothing();
}

bool BundleAssetProvider::TryGetLoaded(AssetLoadResult& result) {
  const std::shared_ptr<BundleManager> root = root_.lock();
  if (!root) {
    result = AssetLoadResult::Invalid();
    return false;
  }
  return root->TryGetLoaded(bundleName_, assetName_, result);
}

bool BundleAssetProvider::LoadSync(const AssetLoadRequestPtr& request) {
  // This priority is the only difference from LoadAsync, so it has to be set before the request is
  // handed over.
  request->SetPriority(0);
  return LoadAsync(request);
}

bool BundleAssetProvider::LoadAsync(const AssetLoadRequestPtr& request) {
  const std::shared_ptr<BundleManager> root = root_.lock();
  if (!root) {
    request->SetResult(AssetLoadResult::Invalid());
    request->Finish();
    return false;
  }
  if (AssetLoader::HasInstance()) AssetLoader::Instance()->RaiseAssetLoadRequest(assetName_);
  return root->LoadAsset(bundleName_, assetName_, request);
}

engine::Task BundleAssetProvider::LoadScene(std::string scenePath, engine::LoadSceneMode mode) {
  // The coroutine gets an owning pointer because it reads the provider's fields later;
  // shared_from_this needs the provider to be held by a shared_ptr already.
  return SceneTask(shared_from_this(), std::move(scenePath), mode);
}

engine::Task BundleAssetProvider::SceneTask(std::shared_ptr<BundleAssetProvider> self, std::string scenePath,
                                            engine::LoadSceneMode mode) {
  const std::shared_ptr<BundleManager> root = self->root_.lock();
  if (!root) co_return;
  std::shared_ptr<SceneLoadWaiter> waiter = root->LoadScene(scenePath, self->bundleName_, mode);
  co_await waiter;
  // The loader takes its hold on the result first, because the waiter that carries it is released
  // right after.
  if (waiter->Done && waiter->Result.IsValid() && AssetLoader::HasInstance()) {
    AssetLoader::Instance()->KeepForScene(waiter->Result.Ref());
  }
  BundleManager::ReleaseSceneWaiter(std::move(waiter));
}

}  // namespace club
