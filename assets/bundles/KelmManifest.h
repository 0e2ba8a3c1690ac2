#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/bundles/IBundleManifest.h"
#include "platform/engine/assets/DataAsset.h"

namespace club {

// The system's own manifest asset, made by the build tools: every bundle with its hash and its
// dependency list as recorded (no transitive expansion). Stored fields:
//   {"assetBundles": [{"abPath": "...", "hash": "<32 hex digits>", "dependencies": ["..."]}]}
// Unknown bundle names throw std::out_of_range("Not found asset bundle named:" + name).
class KelmManifest : public engine::DataAsset, public IBundleManifest {
 public:
  struct BundleRecord {
    std::string abPath;
    engine::Hash128 hash;
    std::vector<std::string> dependencies;
  };

  KelmManifest() : engine::DataAsset("KelmManifest") {}

  // A repeated name throws std::invalid_argument; a name that is absolute or leaves its root (and
  // such a dependency) is refused and logged.
  void AddRecord(BundleRecord record);

  std::vector<std::string> DirectDependencies(const std::string& bundleName) override;
  std::vector<std::string> AllDependencies(const std::string& bundleName) override;
  // Sorted.
  std::vector<std::string> AllBundleNames() override;
  engine::Hash128 BundleHash(const std::string& bundleName) override;
  void Unload() override;

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
  // abMap from assetBundles.
  void OnAfterLoad() override;
  // assetBundles from abMap.
  void OnBeforeSave() override;

  std::vector<BundleRecord> assetBundles;

 private:
  const BundleRecord& Record(const std::string& bundleName) const;
  std::map<std::string, BundleRecord> abMap_;
};

}  // namespace club
