#pragma once

#include "assets/caches/ResourceCache.h"

namespace club {

// Animation clips of parts by key.
class AnimClipCache : public ResourceCache<AnimClipCache> {
 public:
  CacheAssetType AssetKind() const override { return Asset_Anim; }
  // Copies the first loader's main asset and warns "clip instantiate is error!!!" when it is no
  // animation clip; it stores nothing, so the copy is destroyed again.
  void OnGroupLoaded(LoaderGroup* group) override;
};

}  // namespace club
