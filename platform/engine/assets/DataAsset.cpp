/*
 * Builds the stored form of a data asset and creates assets by full name from a shared,
 * mutex-guarded map of factories. The base class stores no fields, so a subclass overrides both
 * hooks.
 */
#include "platform/engine/assets/DataAsset.h"

#include <map>
#include <mutex>

namespace engine {
namespace {
struct Factories {
  std::mutex mutex;
  std::map<std::string, DataAssetTypes::Factory, std::less<>> byName;
};
Factories& AllFactories() {
  static auto* factories = new Factories();
  return *factories;
}
}  // namespace

void DataAsset::ReadFields(const nlohmann::json&, AssetResolver&) {}

void DataAsset::WriteFields(nlohmann::json&) const {}

nlohmann::json DataAsset::Save() {
  OnBeforeSave();
  nlohmann::json fields = nlohmann::json::object();
  WriteFields(fields);
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(this);
  return {{"type", type != nullptr ? type->GetFullName() : std::string()}, {"fields", std::move(fields)}};
}

std::shared_ptr<DataAsset> DataAssetTypes::Create(std::string_view fullName) {
  Factories& all = AllFactories();
  Factory factory;
  {
    std::lock_guard lock(all.mutex);
    auto it = all.byName.find(fullName);
    if (it == all.byName.end()) return nullptr;
    // Copied out so the factory runs after the lock is released; a constructor that calls Create
    // again would otherwise block on this non-recursive mutex.
    factory = it->second;
  }
  return factory();
}

void DataAssetTypes::AddFactory(std::string fullName, Factory factory) {
  Factories& all = AllFactories();
  std::lock_guard lock(all.mutex);
  // emplace keeps the first factory when a name is added twice.
  all.byName.emplace(std::move(fullName), std::move(factory));
}

}  // namespace engine
