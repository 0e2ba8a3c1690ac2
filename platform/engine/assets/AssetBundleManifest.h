#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/assets/Hash128.h"

namespace engine {

// The manifest bundle's asset "AssetBundleManifest": every bundle of a build with its hash and its
// direct dependencies. Stored form:
//   {"bundles": {"<name>": {"hash": "<32 hex digits>", "dependencies": ["<name>", ...]}, ...}}
class AssetBundleManifest : public Object {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";

  struct BundleInfo {
    Hash128 hash;
    std::vector<std::string> dependencies;  // direct, in build order
  };

  AssetBundleManifest(std::string name, std::map<std::string, BundleInfo, std::less<>> bundles)
      : Object(std::move(name)), bundles_(std::move(bundles)) {}

  // Null with an error text for a malformed form.
  static std::shared_ptr<AssetBundleManifest> FromJson(const nlohmann::json& json, std::string* error);
  nlohmann::json ToJson() const;

  // Sorted.
  std::vector<std::string> GetAllAssetBundles() const;
  // Empty for an unknown name.
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Every bundle reachable through dependencies, each once and never the bundle itself:
  // depth-first, dependencies before the bundles that need them.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
  // The all-zero hash for an unknown name.
  Hash128 GetAssetBundleHash(std::string_view bundle) const;

 private:
  std::map<std::string, BundleInfo, std::less<>> bundles_;
};

}  // namespace engine
