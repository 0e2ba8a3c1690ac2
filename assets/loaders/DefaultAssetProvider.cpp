/*
 * Turns the stored groups into a list and finds a fallback object by group name, asset name and
 * type. ReadFields fills the list, OnAfterLoad then indexes it by name, and GetDefaultAsset goes
 * through that index. The index is not updated with the list, so a group added later is not found
 * until OnAfterLoad runs again.
 */
#include "assets/loaders/DefaultAssetProvider.h"

#include <set>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetReference.h"

namespace club {

engine::Object* DefaultAssetProvider::DefaultAssetGroup::GetAsset(const std::string& assetName,
                                                                  const engine::TypeInfo* type) const {
  for (const auto& asset : defaultAssets) {
    if (!asset || asset->IsDestroyed() || asset->GetName() != assetName) continue;
    // The exact registered type is compared, so asking for a base type misses a derived asset; a
    // null type accepts the first live asset of the name.
    const engine::TypeInfo* exact = engine::TypeRegistry::Instance().TypeOf(asset.get());
    if (type == nullptr || exact == type) return asset.get();
  }
  engine::Console::LogWarning("Not found default asset:" + assetName);
  return nullptr;
}

engine::Object* DefaultAssetProvider::GetDefaultAsset(const std::string& groupName, const std::string& assetName,
                                                      const engine::TypeInfo* type) const {
  const auto group = groupDict_.find(groupName);
  // The list is public and may have changed since it was indexed, so the stored position is
  // checked against the size and then the name before it is used.
  if (group == groupDict_.end() || group->second >= defaultAssetGroups.size() ||
      defaultAssetGroups[group->second].groupName != groupName) {
    engine::Console::LogWarning("Not found default asset group:" + groupName);
    return nullptr;
  }
  return defaultAssetGroups[group->second].GetAsset(assetName, type);
}

void DefaultAssetProvider::ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) {
  // Clearing comes before the checks, so a missing or malformed field leaves an empty list, not
  // the former groups.
  defaultAssetGroups.clear();
  const auto groups = fields.find("defaultAssetGroups");
  if (groups == fields.end() || !groups->is_array()) return;
  for (const nlohmann::json& item : *groups) {
    // Entries that are not objects are skipped, so positions in the list can differ from those in
    // the stored array.
    if (!item.is_object()) continue;
    DefaultAssetGroup group;
    group.groupName = item.value("groupName", std::string());
    const auto assets = item.find("defaultAssets");
    if (assets != item.end() && assets->is_array()) {
      for (const nlohmann::json& reference : *assets)
        group.defaultAssets.push_back(resolver.Resolve(reference, nullptr));
    }
    defaultAssetGroups.push_back(std::move(group));
  }
}

void DefaultAssetProvider::WriteFields(nlohmann::json& fields) const {
  nlohmann::json groups = nlohmann::json::array();
  for (const DefaultAssetGroup& group : defaultAssetGroups) {
    nlohmann::json assets = nlohmann::json::array();
    for (const auto& asset : group.defaultAssets) assets.push_back(engine::MakeAssetReference(asset.get()));
    groups.push_back({{"groupName", group.groupName}, {"defaultAssets", std::move(assets)}});
  }
  fields["defaultAssetGroups"] = std::move(groups);
}

void DefaultAssetProvider::OnAfterLoad() {
  groupDict_.clear();
  // With groups named A, B, A the index holds A at 2 and B at 1; the first A stays in the list and
  // is still written by WriteFields.
  for (std::size_t i = 0; i < defaultAssetGroups.size(); ++i) groupDict_[defaultAssetGroups[i].groupName] = i;
}

void DefaultAssetProvider::OnBeforeSave() {
  std::set<std::string> seen;
  for (const DefaultAssetGroup& group : defaultAssetGroups) {
    if (!seen.insert(group.groupName).second)
      engine::Console::LogError("already contains group:" + group.groupName);
  }
}

}  // namespace club
