#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/DataAsset.h"
#include "tests/support/TempDir.h"

namespace assets_test {

// A data asset class of a later layer, with both hooks counted.
class ItemTable : public engine::DataAsset {
 public:
  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
  void OnAfterLoad() override { ++afterLoad; }
  void OnBeforeSave() override { ++beforeSave; }

  std::vector<std::string> items;
  std::shared_ptr<engine::Object> icon;
  int afterLoad = 0;
  int beforeSave = 0;
};

// A component of a later layer with registered fields, a clone hook and a reference into its tree.
class Marker : public engine::MonoBehaviour {
 public:
  Marker() = default;
  Marker(const Marker&) = default;
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { target = map.Remap(target); }

  int value = 0;
  std::shared_ptr<engine::Object> icon;
  engine::Ref<engine::GameObject> target;
  bool awoken = false;

 protected:
  void Awake() override { awoken = true; }
};

void RegisterTestTypes();

// Builds the sample bundles once (through the bundle tool library) into a folder that lives for
// the whole test program.
struct BuiltBundles {
  std::filesystem::path source;
  std::filesystem::path out;
  std::filesystem::path assetMap;
};
const BuiltBundles& SampleBundles();
// Writes the sample sources into a folder and returns the build description.
nlohmann::json WriteSampleSources(const std::filesystem::path& folder);

}  // namespace assets_test
