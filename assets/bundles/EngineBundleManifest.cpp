/*
 * Passes manifest questions on to the engine's manifest object and filters the returned names
 * through SafeOnly, so callers can join them to the bundle root. Without a manifest, or after
 * Unload, the lists are empty and the hash is the default one.
 */
#include "assets/bundles/EngineBundleManifest.h"

#include "assets/bundles/BundleNames.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

// Keeps the order of the names. One refused name does not discard the rest.
std::vector<std::string> SafeOnly(std::vector<std::string> names) {
  std::vector<std::string> safe;
  safe.reserve(names.size());
  for (std::string& name : names) {
    if (BundleNames::IsSafeRelativePath(name)) {
      safe.push_back(std::move(name));
    } else {
      engine::Console::LogError("manifest: bundle name outside the root refused: " + name);
    }
  }
  return safe;
}

}  // namespace

std::vector<std::string> EngineBundleManifest::DirectDependencies(const std::string& bundleName) {
  return manifest_ ? SafeOnly(manifest_->GetDirectDependencies(bundleName)) : std::vector<std::string>{};
}

std::vector<std::string> EngineBundleManifest::AllDependencies(const std::string& bundleName) {
  return manifest_ ? SafeOnly(manifest_->GetAllDependencies(bundleName)) : std::vector<std::string>{};
}

std::vector<std::string> EngineBundleManifest::AllBundleNames() {
  return manifest_ ? SafeOnly(manifest_->GetAllAssetBundles()) : std::vector<std::string>{};
}

engine::Hash128 EngineBundleManifest::BundleHash(const std::string& bundleName) {
  return manifest_ ? manifest_->GetAssetBundleHash(bundleName) : engine::Hash128{};
}

// The destroyed check avoids destroying the object a second time when another holder already did.
// Dropping the pointer afterwards is what switches the queries to their empty answers.
void EngineBundleManifest::Unload() {
  if (manifest_ && !manifest_->IsDestroyed()) engine::DestroyImmediate(manifest_.get());
  manifest_.reset();
}

}  // namespace club
