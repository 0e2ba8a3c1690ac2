#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/assets/AssetBundleManifest.h"

namespace club {

class LoaderGroup;

// The kinds of resources that have a bundle manifest of their own.
enum class ResourceType : std::int32_t {
  None = -1,
  Particle = 0,
  UIPrefab = 1,
  UIIcon = 2,
  UITexture = 3,
  UISpine = 4,
  UIParticle = 5,
  Cinema = 6,
  Scene = 7,
  Spine = 8,
  Object = 9,
  Audio = 10,
  Vedio = 11,
  IFix = 12,
  Atlas = 13,
  Shader = 14,
};

// The enumeration name ("UIIcon"), and the bundle folder of the type ("ui_icon"; empty for the
// types without one).
std::string ResourceTypeName(ResourceType type);
std::string ResourceTypeFolder(ResourceType type);

// One bundle manifest per resource type, turning a resource name into the bundles to load: its own
// bundle first, then its dependencies. The manifests of the recorded manifest bundles are loaded as
// one loader group when the registry is initialised in a bundle load mode. Main thread only.
class BundleManifestRegistry {
 public:
  using ManifestsReadyCallback = std::function<void()>;

  static BundleManifestRegistry& Instance();

  // Local mode: ready at once. Otherwise the recorded manifest bundles are loaded (through the
  // loader manager) and registered; without any, or without a loader manager, it is ready at once.
  void Initialize(ManifestsReadyCallback callback);
  // Records the manifest bundle "<folder>/<folder's file name>" of the type (not for None or an
  // empty folder).
  void AddManifest(const std::string& folder, ResourceType type);
  // Takes the manifest of every loader of the finished group that loaded well, by the recorded
  // type at its index; then the registry is ready and the ready callback runs once.
  void RegisterManifests(LoaderGroup* group);
  // The bundle paths of the resource: its own, then its dependencies, all in the type's folder.
  // Empty for an empty name or a type without a manifest.
  std::vector<std::string> GetDependencies(const std::string& name, ResourceType type) const;
  std::vector<std::string> GetIconDependencies(const std::string& name) const {
    return GetDependencies(name, ResourceType::UIIcon);
  }
  bool IsReady() const noexcept { return ready_; }
  // One frame at a time until the registry is ready.
  engine::Task WaitReady();

  const std::vector<std::string>& ManifestPaths() const noexcept { return paths_; }
  // Tests: a fresh registry.
  static void ResetForTests();

 private:
  BundleManifestRegistry() = default;
  void CallReady();

  ManifestsReadyCallback ready_callback_;
  bool ready_ = false;
  std::vector<std::string> paths_;
  std::vector<ResourceType> types_;
  std::map<ResourceType, engine::Ref<engine::AssetBundleManifest>> manifests_;
  std::shared_ptr<LoaderGroup> manifestGroup_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace club
