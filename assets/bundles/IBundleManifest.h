#pragma once

#include <string>
#include <vector>

#include "platform/engine/assets/Hash128.h"

namespace club {

// What a bundle root learns from its manifest: dependencies and hashes of bundles.
class IBundleManifest {
 public:
  virtual ~IBundleManifest() = default;
  virtual std::vector<std::string> DirectDependencies(const std::string& bundleName) = 0;
  virtual std::vector<std::string> AllDependencies(const std::string& bundleName) = 0;
  virtual std::vector<std::string> AllBundleNames() = 0;
  virtual engine::Hash128 BundleHash(const std::string& bundleName) = 0;
  virtual void Unload() = 0;
};

}  // namespace club
