#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/DataAsset.h"

namespace club {

// A data asset of named groups of fallback objects. Stored fields:
//   {"defaultAssetGroups": [{"groupName": "...", "defaultAssets": [<asset reference>, ...]}]}
class DefaultAssetProvider : public engine::DataAsset {
 public:
  struct DefaultAssetGroup {
    std::string groupName;
    // Held like any stored reference of an asset.
    std::vector<std::shared_ptr<engine::Object>> defaultAssets;

    // The first asset of that name and exactly that type (a derived type does not match); a
    // warning when there is none.
    engine::Object* GetAsset(const std::string& assetName, const engine::TypeInfo* type) const;
    template <class T>
    T* GetAsset(const std::string& assetName) const {
      return dynamic_cast<T*>(GetAsset(assetName, engine::TypeRegistry::Instance().Of<T>()));
    }
  };

  DefaultAssetProvider() : engine::DataAsset("DefaultAssetProvider") {}

  // The group's GetAsset; a warning when there is no group of that name.
  engine::Object* GetDefaultAsset(const std::string& groupName, const std::string& assetName,
                                  const engine::TypeInfo* type) const;
  template <class T>
  T* GetDefaultAsset(const std::string& groupName, const std::string& assetName) const {
    return dynamic_cast<T*>(GetDefaultAsset(groupName, assetName, engine::TypeRegistry::Instance().Of<T>()));
  }

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
  // groupDict from the list; a later group of a repeated name replaces the earlier one.
  void OnAfterLoad() override;
  // Repeated group names are logged, nothing is removed.
  void OnBeforeSave() override;

  std::vector<DefaultAssetGroup> defaultAssetGroups;

 private:
  // Positions in defaultAssetGroups, not pointers into it: groups added to the public list after
  // loading may move it. A position whose group no longer has the name finds nothing.
  std::map<std::string, std::size_t> groupDict_;
};

}  // namespace club
