#pragma once

#include "assets/caches/ResourceCache.h"

namespace club {

// Whole object models by key.
// The template is handed out from the templates alone, never from parked copies.
class ModelCache : public ResourceCache<ModelCache> {
 public:
  CacheAssetType AssetKind() const override { return Asset_GameObject; }
  // The first loader's copy as a scene object becomes the template.
  void OnGroupLoaded(LoaderGroup* group) override { StoreLoadedObject(group, false, false); }
  // The template (or a copy of it) after recording the owner.
  engine::Object* Get(const std::string& key, engine::GameObject* owner, bool instantiate) override {
    return key.empty() ? nullptr : GetTemplate(key, owner, instantiate);
  }
};

}  // namespace club
