#pragma once

#include "assets/caches/ResourceCache.h"

namespace club {

// Materials of parts by key.
class MaterialCache : public ResourceCache<MaterialCache> {
 public:
  CacheAssetType AssetKind() const override { return Asset_Material; }
  // The dependencies' assets first (from the last loader down to the second), then the first
  // loader's copy as a material becomes the template.
  void OnGroupLoaded(LoaderGroup* group) override;
};

}  // namespace club
