#pragma once

#include "assets/caches/ResourceCache.h"

namespace club {

// Animation controllers of parts by key.
class AnimCache : public ResourceCache<AnimCache> {
 public:
  CacheAssetType AssetKind() const override { return Asset_Anim; }
  // The first loader's copy as a controller, named "_t_<key>", becomes the template.
  void OnGroupLoaded(LoaderGroup* group) override;
};

}  // namespace club
