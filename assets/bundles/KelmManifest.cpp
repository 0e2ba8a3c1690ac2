/*
 * Answers bundle questions from a map keyed by bundle path, while the public list assetBundles is
 * only the stored form. Loading runs ReadFields and then OnAfterLoad, which fills the map through
 * AddRecord; saving runs OnBeforeSave and then WriteFields. Changes made to the list alone are
 * invisible to the queries until OnAfterLoad runs.
 */
#include "assets/bundles/KelmManifest.h"

#include <stdexcept>

#include "assets/bundles/BundleNames.h"
#include "platform/engine/Console.h"

namespace club {

// A bad bundle name drops the whole record, but a bad dependency drops only itself and the record
// stays. The duplicate test throws before the map is touched, so the first record survives.
void KelmManifest::AddRecord(BundleRecord record) {
  if (!BundleNames::IsSafeRelativePath(record.abPath)) {
    engine::Console::LogError("manifest: bundle name outside the root refused: " + record.abPath);
    return;
  }
  std::vector<std::string> dependencies;
  for (std::string& dependency : record.dependencies) {
    if (BundleNames::IsSafeRelativePath(dependency)) {
      dependencies.push_back(std::move(dependency));
    } else {
      engine::Console::LogError("manifest: dependency outside the root refused: " + dependency);
    }
  }
  record.dependencies = std::move(dependencies);
  if (abMap_.contains(record.abPath)) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " + record.abPath);
  }
  // The key needs its own string, because the record, abPath included, is moved into the map in
  // the same call.
  std::string name = record.abPath;
  abMap_.emplace(std::move(name), std::move(record));
}

// The reference points into the map and ends with Unload or the next OnAfterLoad; the callers here
// return copies.
const KelmManifest::BundleRecord& KelmManifest::Record(const std::string& bundleName) const {
  const auto found = abMap_.find(bundleName);
  if (found == abMap_.end()) throw std::out_of_range("Not found asset bundle named:" + bundleName);
  return found->second;
}

std::vector<std::string> KelmManifest::DirectDependencies(const std::string& bundleName) {
  return Record(bundleName).dependencies;
}

// Gives the same recorded list as DirectDependencies, so a caller that needs dependencies of
// dependencies must walk them itself.
std::vector<std::string> KelmManifest::AllDependencies(const std::string& bundleName) {
  return Record(bundleName).dependencies;
}

std::vector<std::string> KelmManifest::AllBundleNames() {
  std::vector<std::string> names;
  names.reserve(abMap_.size());
  for (const auto& [name, record] : abMap_) names.push_back(name);
  return names;
}

engine::Hash128 KelmManifest::BundleHash(const std::string& bundleName) {
  return Record(bundleName).hash;
}

void KelmManifest::Unload() {
  abMap_.clear();
  assetBundles.clear();
  // Kept last, since no member may be used once the object has been destroyed.
  if (!IsDestroyed()) engine::DestroyImmediate(this);
}

void KelmManifest::ReadFields(const nlohmann::json& fields, engine::AssetResolver& /*resolver*/) {
  assetBundles.clear();
  const auto list = fields.find("assetBundles");
  // A missing or wrongly typed list leaves the manifest empty instead of failing the load.
  if (list == fields.end() || !list->is_array()) return;
  for (const nlohmann::json& item : *list) {
    if (!item.is_object()) continue;
    BundleRecord record;
    record.abPath = item.value("abPath", std::string());
    // A missing or unreadable hash leaves the record with the default one.
    if (const auto hash = engine::Hash128::Parse(item.value("hash", std::string()))) record.hash = *hash;
    const auto dependencies = item.find("dependencies");
    if (dependencies != item.end() && dependencies->is_array()) {
      for (const nlohmann::json& name : *dependencies) {
        if (name.is_string()) record.dependencies.push_back(name.get<std::string>());
      }
    }
    assetBundles.push_back(std::move(record));
  }
}

void KelmManifest::WriteFields(nlohmann::json& fields) const {
  nlohmann::json list = nlohmann::json::array();
  for (const BundleRecord& record : assetBundles) {
    list.push_back(
        {{"abPath", record.abPath}, {"hash", record.hash.ToString()}, {"dependencies", record.dependencies}});
  }
  fields["assetBundles"] = std::move(list);
}

void KelmManifest::OnAfterLoad() {
  abMap_.clear();
  // Each record is passed as a copy, so the list stays whole. A repeated name throws out of here,
  // with the earlier records already in the map.
  for (const BundleRecord& record : assetBundles) AddRecord(record);
}

// Rebuilds the list from the map, so records come out sorted by name and those AddRecord refused
// are not saved.
void KelmManifest::OnBeforeSave() {
  assetBundles.clear();
  for (const auto& [name, record] : abMap_) assetBundles.push_back(record);
}

}  // namespace club
