/*
 * Turns a live asset back into the JSON that names it, using the origin AssetStore recorded under
 * its instance ID.
 */
#include "platform/engine/assets/AssetReference.h"

#include "platform/engine/assets/AssetStore.h"

namespace engine {

nlohmann::json MakeAssetReference(const Object* asset, const std::string& fromBundle) {
  if (!IsAlive(asset)) return nullptr;
  const AssetOrigin* origin = AssetStore::Instance().FindOrigin(*asset);
  if (origin == nullptr) return nullptr;
  if (origin->builtin) return {{"builtin", origin->path}};
  nlohmann::json reference = {{"asset", origin->path}};
  // With the default empty fromBundle, a non-empty bundle name is written.
  if (origin->bundle != fromBundle) reference["bundle"] = origin->bundle;
  return reference;
}

}  // namespace engine
