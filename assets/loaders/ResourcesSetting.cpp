#include "assets/loaders/ResourcesSetting.h"

#include <algorithm>
#include <cctype>

#include "assets/loaders/ResourcePaths.h"
#include "platform/engine/Console.h"

namespace club {

engine::RuntimePlatform ResourcesSetting::Platform() {
  if (!platform_) {
    const engine::RuntimePlatform current = engine::Application::GetPlatform();
    if (!reportedUnset_) {
      reportedUnset_ = true;
      engine::Console::LogError(
          std::string("ResourcesSetting.Platform not set value. Please set value befor use, set ") +
          engine::RuntimePlatformName(current));
    }
    platform_ = current;
  }
  return *platform_;
}

void ResourcesSetting::SetPlatform(engine::RuntimePlatform platform) {
  platform_ = platform;
  ResourcePaths::ResetCache();
}

std::string ResourcesSetting::PlatformFolder() {
  switch (Platform()) {
    case engine::RuntimePlatform::OSXPlayer:
      return "macData";
    case engine::RuntimePlatform::WindowsPlayer:
    case engine::RuntimePlatform::OSXEditor:
      return "pcData";
    case engine::RuntimePlatform::IPhonePlayer:
      return "iosBundle";
    case engine::RuntimePlatform::Android:
      return "androidBundle";
    case engine::RuntimePlatform::WebGLPlayer:
      return "webData";
    default:
      return "pcData";
  }
}

std::string ResourcesSetting::PlatformBundleSubPath() {
  const std::string folder = PlatformFolder();
  return folder + "/" + folder;
}

std::string ResourcesSetting::LowerDataPath() {
  std::string path = engine::Application::GetDataPath().string();
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return path;
}

void ResourcesSetting::ResetForTests() {
  platform_.reset();
  reportedUnset_ = false;
  AssetLoadMode = 1;
  ConfigSourceMode = 1;
  BundleExtension = ".bundle";
  ResourcePaths::ResetAllForTests();
}

}  // namespace club
