#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class AssetResolver;

// An asset of fields that a class of a later layer defines (manifests, default asset lists ...).
// Stored form: {"type": "<registered full name>", "fields": {...}}. Loading creates the registered
// class, reads its fields and then runs OnAfterLoad; Save runs OnBeforeSave and writes the fields.
class DataAsset : public Object {
 public:
  virtual void ReadFields(const nlohmann::json& fields, AssetResolver& resolver);
  virtual void WriteFields(nlohmann::json& fields) const;
  virtual void OnAfterLoad() {}
  virtual void OnBeforeSave() {}

  // The stored form.
  nlohmann::json Save();

 protected:
  using Object::Object;
};

// Factories of data asset classes by full name. Register bases first (DataAsset itself is
// registered as "engine.DataAsset" by the asset layer).
class DataAssetTypes {
 public:
  using Factory = std::function<std::shared_ptr<DataAsset>()>;

  template <class T, class Base = DataAsset>
  static const TypeInfo& Register(std::string fullName) {
    static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from engine::DataAsset");
    const TypeInfo& info = TypeRegistry::Instance().Register<T, Base>(fullName);
    AddFactory(std::move(fullName), [] { return std::make_shared<T>(); });
    return info;
  }
  static std::shared_ptr<DataAsset> Create(std::string_view fullName);

 private:
  static void AddFactory(std::string fullName, Factory factory);
};

}  // namespace engine
