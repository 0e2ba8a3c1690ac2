#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetBundle.h"

namespace club {

// The views a loader offers on a loaded bundle: its assets loaded all at once into a cache (the
// first one is the main asset), a copy of the main asset, and assets by name. Shared by the bundle
// and web loaders. Main thread only.
class LoaderBundleViews {
 public:
  engine::AssetBundle* Bundle() const { return bundle_.Get(); }
  void SetBundle(engine::AssetBundle* bundle) { bundle_ = bundle; }

  // Forgets the cache and unloads the bundle with the flag.
  void Unload(bool unloadAllLoadedObjects);
  // The first cached asset; null while the cache was never filled.
  engine::Object* MainAsset() const;
  // A copy of the main asset, filling the cache first when it is empty.
  engine::Object* InstantiateMainAsset();
  // Every asset of the bundle, loaded once (a failure is logged and not tried again).
  std::vector<engine::Object*> GetAllAssets();
  engine::Object* LoadAsset(std::string_view name, const engine::TypeInfo* type);
  // Back to an empty cache (not the bundle).
  void Forget();

 private:
  std::vector<engine::Object*> Cached() const;
  void Fill(engine::AssetBundle* bundle, const std::string& context);

  engine::Ref<engine::AssetBundle> bundle_;
  std::vector<engine::Ref<engine::Object>> cache_;
  bool allLoaded_ = false;
};

}  // namespace club
