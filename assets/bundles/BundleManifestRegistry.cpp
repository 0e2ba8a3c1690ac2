/*
 * Turns a resource name and type into the list of bundle paths to load, using one manifest per
 * type. AddManifest must record the folders before Initialize, which loads them as one group;
 * RegisterManifests then pairs each loader with its type by index alone, so the path and type
 * lists have to stay in step. Only after that can GetDependencies answer for a type. Callers learn
 * of readiness through the callback, the flag or WaitReady.
 */
#include "assets/bundles/BundleManifestRegistry.h"

#include <exception>
#include <filesystem>

#include "assets/bundles/BundleNames.h"
#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/LoaderGroup.h"
#include "assets/loaders/LoaderManager.h"
#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

// A function-local static is built on first use, so the order in which other files' statics are
// built does not matter. The pointer is null until Instance fills it, and again after a reset.
std::unique_ptr<BundleManifestRegistry>& Holder() {
  static std::unique_ptr<BundleManifestRegistry> registry;
  return registry;
}

}  // namespace

// The switch has no default, so compilers can warn about an enumerator without a case. A value
// outside the enumeration falls through to its number: 99 gives "99".
std::string ResourceTypeName(ResourceType type) {
  switch (type) {
    case ResourceType::None:
      return "None";
    case ResourceType::Particle:
      return "Particle";
    case ResourceType::UIPrefab:
      return "UIPrefab";
    case ResourceType::UIIcon:
      return "UIIcon";
    case ResourceType::UITexture:
      return "UITexture";
    case ResourceType::UISpine:
      return "UISpine";
    case ResourceType::UIParticle:
      return "UIParticle";
    case ResourceType::Cinema:
      return "Cinema";
    case ResourceType::Scene:
      return "Scene";
    case ResourceType::Spine:
      return "Spine";
    case ResourceType::Object:
      return "Object";
    case ResourceType::Audio:
      return "Audio";
    case ResourceType::Vedio:
      return "Vedio";
    case ResourceType::IFix:
      return "IFix";
    case ResourceType::Atlas:
      return "Atlas";
    case ResourceType::Shader:
      return "Shader";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

// None, Cinema, Spine, IFix, Atlas and Shader fall to the default and have no folder.
std::string ResourceTypeFolder(ResourceType type) {
  switch (type) {
    case ResourceType::Particle:
      return ResourcesSetting::Particle;
    case ResourceType::UIPrefab:
      return ResourcesSetting::UIPrefab;
    case ResourceType::UIIcon:
      return ResourcesSetting::UIIcon;
    case ResourceType::UITexture:
      return ResourcesSetting::UITexture;
    case ResourceType::UISpine:
      return ResourcesSetting::UISpine;
    case ResourceType::UIParticle:
      return ResourcesSetting::UIParticle;
    case ResourceType::Scene:
      return ResourcesSetting::Scene;
    case ResourceType::Object:
      return ResourcesSetting::Object;
    case ResourceType::Audio:
      return ResourcesSetting::Audio;
    case ResourceType::Vedio:
      return ResourcesSetting::Vedio;
    default:
      return {};
  }
}

BundleManifestRegistry& BundleManifestRegistry::Instance() {
  std::unique_ptr<BundleManifestRegistry>& registry = Holder();
  // The constructor is private, so std::make_unique could not call it.
  if (!registry) registry.reset(new BundleManifestRegistry());
  return *registry;
}

// References taken from Instance earlier dangle after this. Destroying the registry also expires
// alive_, which turns a group callback still under way into a no-op.
void BundleManifestRegistry::ResetForTests() {
  Holder().reset();
}

void BundleManifestRegistry::Initialize(ManifestsReadyCallback callback) {
  ready_callback_ = std::move(callback);
  if (ResourcesSetting::AssetLoadMode == ResourcesSetting::LoaderType_Local) {
    CallReady();
    ready_ = true;
    return;
  }
  LoaderManager* manager = paths_.empty() ? nullptr : LoaderManager::Instance();
  if (manager == nullptr) {
    // The null group registers nothing but still sets the flag and runs the callback, so waiting
    // code is not left hanging.
    RegisterManifests(nullptr);
    return;
  }
  // The registry of this call only: one reset for tests meanwhile makes a new one.
  const std::weak_ptr<int> alive = alive_;
  manifestGroup_ = manager->LoadGroup(paths_, LoaderGroupCallback([this, alive](LoaderGroup* group) {
                                        if (!alive.expired()) RegisterManifests(group);
                                      }),
                                      false, AssetType_Default, Type_Default, false);
}

void BundleManifestRegistry::AddManifest(const std::string& folder, ResourceType type) {
  if (type == ResourceType::None || folder.empty()) return;
  // The stem drops the last extension: "res/ui_icon" gives "res/ui_icon/ui_icon", while
  // "res/icons.v2" gives "res/icons.v2/icons".
  paths_.push_back(folder + "/" + std::filesystem::path(folder).stem().string());
  types_.push_back(type);
}

void BundleManifestRegistry::RegisterManifests(LoaderGroup* group) {
  // Set before anything can fail: a null group or failed loaders still make the registry ready,
  // just with fewer manifests. The callback at the end therefore already sees IsReady as true.
  ready_ = true;
  if (group != nullptr && group->IsDone()) {
    // Held for the run: the manifests live in the group's bundles.
    group->Retain();
    for (std::int32_t i = 0; i < group->Count(); ++i) {
      BaseLoader* loader = group->GetLoader(i);
      // One failed loader costs only its own type. The index still advances, so later loaders keep
      // their match with types_.
      if (loader == nullptr || !loader->IsDone || !loader->Error.empty()) continue;
      auto* manifest = loader->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
      if (manifest == nullptr || i >= static_cast<std::int32_t>(types_.size())) continue;
      const ResourceType type = types_[static_cast<std::size_t>(i)];
      // When a type was recorded twice, the later manifest replaces the earlier one.
      if (type != ResourceType::None) manifests_[type] = manifest;
    }
  }
  CallReady();
}

void BundleManifestRegistry::CallReady() {
  // Taken out of the field before the call, so it runs once, and a callback that calls Initialize
  // again does not have its new callback wiped. A moved-from std::function has no specified
  // content, hence the explicit null.
  ManifestsReadyCallback callback = std::move(ready_callback_);
  ready_callback_ = nullptr;
  if (!callback) return;
  GuardedCall(engine::LogType::Warning, "BundleManifestRegistry: the ready callback failed", [&] { callback(); });
}

std::vector<std::string> BundleManifestRegistry::GetDependencies(const std::string& name,
                                                                 ResourceType type) const {
  const std::string folder = ResourceTypeFolder(type);
  const std::string& extension = ResourcesSetting::BundleExtension;
  // A name that already contains the type name is not prefixed again: for UIIcon both
  // "UIIcon_Coin" and "Coin" become "uiicon_coin" plus the extension. The test is case-sensitive
  // and matches anywhere in the name.
  const std::string bundle = name.find(ResourceTypeName(type)) != std::string::npos
                                 ? BundleNames::Lower(name) + extension
                                 : BundleNames::Lower(ResourceTypeName(type)) + "_" + BundleNames::Lower(name) + extension;
  if (name.empty()) return {};
  const auto found = manifests_.find(type);
  // A type without an entry and an entry whose reference yields null are treated alike: no paths.
  const engine::AssetBundleManifest* manifest = found != manifests_.end() ? found->second.Get() : nullptr;
  if (manifest == nullptr) return {};
  std::vector<std::string> paths{folder + "/" + bundle};
  for (const std::string& dependency : manifest->GetAllDependencies(bundle))
    paths.push_back(folder + "/" + dependency);
  return paths;
}

// The flag is tested first, so a ready registry costs no frame. The coroutine reads it through
// this, so the registry must outlive the wait.
engine::Task BundleManifestRegistry::WaitReady() {
  while (!ready_) co_await engine::NextFrame{};
}

}  // namespace club
