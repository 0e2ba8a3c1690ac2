#pragma once

#include "assets/bundles/IBundleManifest.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/AssetBundleManifest.h"

namespace club {

// The engine's own manifest object behind the manifest interface. Bundle names that are absolute
// or leave the root are dropped (logged) from the dependency lists.
class EngineBundleManifest : public IBundleManifest {
 public:
  explicit EngineBundleManifest(std::shared_ptr<engine::AssetBundleManifest> manifest)
      : manifest_(std::move(manifest)) {}

  std::vector<std::string> DirectDependencies(const std::string& bundleName) override;
  std::vector<std::string> AllDependencies(const std::string& bundleName) override;
  std::vector<std::string> AllBundleNames() override;
  engine::Hash128 BundleHash(const std::string& bundleName) override;
  void Unload() override;

 private:
  // Held: the manifest outlives the bundle it came from.
  std::shared_ptr<engine::AssetBundleManifest> manifest_;
};

}  // namespace club
