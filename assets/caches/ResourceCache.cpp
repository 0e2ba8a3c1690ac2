/*
 * Builds the load path of a part from its owner's folder, its kind's folder, the key and a file
 * ending. Local mode gives project paths and project file endings, any other mode gives bundle
 * names. The mode is read anew on each call, so a prefix and an ending fit together only if it did
 * not change in between.
 */
#include "assets/caches/ResourceCache.h"

#include "assets/loaders/ResourcesSetting.h"

namespace club {

namespace {

bool LocalMode() {
  return ResourcesSetting::AssetLoadMode == ResourcesSetting::LoaderType_Local;
}

}  // namespace

std::string ResourceCachePaths::PathPrefix(CacheItemType itemType) {
  const bool local = LocalMode();
  switch (itemType) {
    case Item_Type:
      return local ? "Assets/Arts/export/item/" : "item/";
    case Character_Type:
      return local ? "Assets/Arts/export/character/" : "character/";
    case GameObject_Type:
      return local ? "Assets/Arts/export/GameObject/" : "GameObject/";
    // An unlisted type yields an empty prefix, for which BuildPaths also leaves out the kind
    // folder.
    default:
      return {};
  }
}

std::string ResourceCachePaths::KindName(CacheAssetType kind) {
  switch (kind) {
    case Asset_Bone:
      return "bone";
    case Asset_Material:
      return "material";
    case Asset_Mesh:
      return "mesh";
    case Asset_Anim:
      return "animation";
    case Asset_GameObject:
      return "object";
    default:
      return {};
  }
}

std::string ResourceCachePaths::KindExtension(CacheAssetType kind) {
  const std::string& bundle = ResourcesSetting::BundleExtension;
  const bool local = LocalMode();
  switch (kind) {
    case Asset_Bone:
    case Asset_GameObject:
      return local ? ".prefab" : bundle;
    case Asset_Material:
      return local ? ".mat" : "_mat" + bundle;
    case Asset_Mesh:
      return local ? ".mesh" : "_mesh" + bundle;
    case Asset_Anim:
      return local ? ".overrideController" : "_ani" + bundle;
    default:
      return bundle;
  }
}

std::vector<std::string> ResourceCachePaths::BuildPaths(const std::string& key, const std::string& prefix,
                                                        CacheAssetType kind) {
  if (prefix.empty()) return {key + KindExtension(kind)};
  // Key "sword" as an item's mesh gives "Assets/Arts/export/item/mesh/sword.mesh" in local mode,
  // otherwise "item/mesh/sword_mesh" followed by the bundle ending.
  return {prefix + KindName(kind) + "/" + key + KindExtension(kind)};
}

}  // namespace club
