/*
 * Serves a loaded bundle's assets from a cache that Fill loads in one go. GetAllAssets fills it
 * once, as recorded by allLoaded_, while MainAsset only reads what is already there. LoadAsset
 * bypasses the cache and asks the bundle directly.
 */
#include "assets/loaders/LoaderBundleViews.h"

#include <exception>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetCopy.h"

namespace club {

void LoaderBundleViews::Unload(bool unloadAllLoadedObjects) {
  engine::AssetBundle* bundle = bundle_.Get();
  if (bundle == nullptr) return;
  // The cache is dropped before the bundle unloads, so it does not go on listing assets that the
  // unload may destroy.
  Forget();
  bundle->Unload(unloadAllLoadedObjects);
}

void LoaderBundleViews::Forget() {
  cache_.clear();
  allLoaded_ = false;
}

engine::Object* LoaderBundleViews::MainAsset() const {
  return cache_.empty() ? nullptr : cache_.front().Get();
}

engine::Object* LoaderBundleViews::InstantiateMainAsset() {
  engine::AssetBundle* bundle = bundle_.Get();
  if (bundle == nullptr) return nullptr;
  if (cache_.empty()) Fill(bundle, bundle->GetBundleName());
  engine::Object* first = MainAsset();
  return first != nullptr ? engine::InstantiateAsset(first) : nullptr;
}

std::vector<engine::Object*> LoaderBundleViews::GetAllAssets() {
  // Tested before the bundle, so a filled cache still answers when the bundle is gone.
  if (allLoaded_) return Cached();
  engine::AssetBundle* bundle = bundle_.Get();
  if (bundle == nullptr) return {};
  Fill(bundle, bundle->GetBundleName());
  return Cached();
}

engine::Object* LoaderBundleViews::LoadAsset(std::string_view name, const engine::TypeInfo* type) {
  engine::AssetBundle* bundle = bundle_.Get();
  return bundle != nullptr ? bundle->LoadAsset(name, type) : nullptr;
}

std::vector<engine::Object*> LoaderBundleViews::Cached() const {
  std::vector<engine::Object*> assets;
  assets.reserve(cache_.size());
  for (const engine::Ref<engine::Object>& asset : cache_) assets.push_back(asset.Get());
  return assets;
}

void LoaderBundleViews::Fill(engine::AssetBundle* bundle, const std::string& context) {
  try {
    // Gathered in a local list first, so an exception halfway leaves the former cache untouched.
    std::vector<engine::Ref<engine::Object>> loaded;
    for (engine::Object* asset : bundle->LoadAllAssets()) loaded.emplace_back(asset);
    cache_ = std::move(loaded);
  } catch (const std::exception& error) {
    engine::Console::LogWarning("Loading all assets of " + context + " failed: " + error.what());
  }
  // Set after a failure too, which keeps GetAllAssets from repeating a failing load; Forget clears
  // it.
  allLoaded_ = true;
}

}  // namespace club
