#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace club {

// The build's text maps of dependencies ("asset_dep_map": asset path -> bundles, "bundle_dep_map":
// bundle -> its full dependency list). Lines are tab-separated: running number, key, count, names
// joined by ','. Nothing reads them at run time (the manifest gives the dependencies); kept for
// tools and checks.
class BundleDepMap {
 public:
  static inline const std::string AssetDepMapName = "asset_dep_map";
  static inline const std::string BundleDepMapName = "bundle_dep_map";

  // "{folder}/asset_dep_map.txt"; a key without names maps to nothing. Throws std::runtime_error
  // when the file cannot be opened.
  static void LoadTxt(const std::string& folder,
                      std::map<std::string, std::optional<std::vector<std::string>>>& map);
  // "{folder}/bundle_dep_map.txt"; a key without names maps to an empty list.
  static void LoadBundleDeps(const std::string& folder, std::map<std::string, std::vector<std::string>>& map);
};

}  // namespace club
