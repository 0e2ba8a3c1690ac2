#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// References between assets in stored JSON:
//   {"asset": "Assets/Arts/ui/icon/gold.png"}               same bundle (or folder)
//   {"bundle": "ui_icon/gold.bundle", "asset": "..."}       an asset of another loaded bundle
//   {"builtin": "textures/white"}                            a built-in resource
//   null                                                     no object
// An optional "type" ("engine.Sprite") picks among assets of one path.
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // Null (logged by the resolver) when the reference names nothing loadable.
  virtual std::shared_ptr<Object> Resolve(const nlohmann::json& reference, const TypeInfo* expected) = 0;

  template <class T>
  std::shared_ptr<T> ResolveAs(const nlohmann::json& reference);
};

template <class T>
std::shared_ptr<T> AssetResolver::ResolveAs(const nlohmann::json& reference) {
  return std::dynamic_pointer_cast<T>(Resolve(reference, TypeRegistry::Instance().Of<T>()));
}

// The stored reference of a loaded asset (null JSON for null or for assets made at run time).
nlohmann::json MakeAssetReference(const Object* asset, const std::string& fromBundle = {});

}  // namespace engine
