#pragma once

#include "assets/caches/ResourceCache.h"

namespace club {

// Meshes of parts by key, as scene objects; copies handed out come back for reuse.
class MeshCache : public ResourceCache<MeshCache> {
 public:
  CacheAssetType AssetKind() const override { return Asset_Mesh; }
  // The dependencies' assets first, then the first loader's copy as a scene object, named
  // "_t_<key>", becomes the template.
  void OnGroupLoaded(LoaderGroup* group) override { StoreLoadedObject(group, true, true); }
  // Takes a copy back: named after the key, inactive, under the cache, on the "Default" layer and
  // parked for the next Get. A missing copy or an empty key is refused (the latter logged).
  bool Unregister(const std::string& key, engine::GameObject* copy) override;
};

}  // namespace club
