#pragma once

#include <memory>
#include <string>

#include "assets/loaders/AssetLoadRequest.h"
#include "assets/loaders/AssetLoadResult.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Task.h"

namespace club {

class BundleManager;

// What serves one requested path.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  // True (with the result) when the object is already loaded.
  virtual bool TryGetLoaded(AssetLoadResult& result) = 0;
  virtual bool LoadSync(const AssetLoadRequestPtr& request) = 0;
  virtual bool LoadAsync(const AssetLoadRequestPtr& request) = 0;
  virtual engine::Task LoadScene(std::string scenePath, engine::LoadSceneMode mode) = 0;
  virtual BundleManager* Root() const { return nullptr; }
};

// For a path no root serves: every request finishes at once with NotExist.
class InvalidAssetProvider : public AssetProvider {
 public:
  bool TryGetLoaded(AssetLoadResult& result) override;
  bool LoadSync(const AssetLoadRequestPtr& request) override;
  bool LoadAsync(const AssetLoadRequestPtr& request) override;
  engine::Task LoadScene(std::string scenePath, engine::LoadSceneMode mode) override;
};

// One asset (or, with an empty asset name, the bundle itself) of a bundle of a root.
class BundleAssetProvider : public AssetProvider, public std::enable_shared_from_this<BundleAssetProvider> {
 public:
  BundleAssetProvider(std::weak_ptr<BundleManager> root, std::string bundleName, std::string assetName)
      : root_(std::move(root)), bundleName_(std::move(bundleName)), assetName_(std::move(assetName)) {}

  bool TryGetLoaded(AssetLoadResult& result) override;
  // Priority 0: loaded before the call returns.
  bool LoadSync(const AssetLoadRequestPtr& request) override;
  bool LoadAsync(const AssetLoadRequestPtr& request) override;
  engine::Task LoadScene(std::string scenePath, engine::LoadSceneMode mode) override;
  BundleManager* Root() const override { return root_.lock().get(); }

  const std::string& BundleName() const { return bundleName_; }
  const std::string& AssetName() const { return assetName_; }

 private:
  static engine::Task SceneTask(std::shared_ptr<BundleAssetProvider> self, std::string scenePath,
                                engine::LoadSceneMode mode);

  std::weak_ptr<BundleManager> root_;
  std::string bundleName_;
  std::string assetName_;
};

}  // namespace club
