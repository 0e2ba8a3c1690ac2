#include "assets/loaders/ResourcePaths.h"

#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Application.h"

namespace club {

std::string ResourcePaths::StreamingRoot() {
  if (streamingRoot_.empty()) {
    // The editor is the engine's own platform, not the target one.
    const engine::RuntimePlatform own = engine::Application::GetPlatform();
    if (own == engine::RuntimePlatform::WindowsEditor || own == engine::RuntimePlatform::OSXEditor) {
      streamingRoot_ = engine::Application::GetDataPath().string() + "/../";
    } else {
      streamingRoot_ = engine::Application::GetStreamingAssetsPath().string() + "/";
    }
  }
  return streamingRoot_;
}

std::string ResourcePaths::PersistentRoot() {
  switch (ResourcesSetting::Platform()) {
    case engine::RuntimePlatform::WindowsPlayer:
      persistentRoot_ = engine::Application::GetDataPath().string() + "/../";
      break;
    case engine::RuntimePlatform::OSXPlayer:
      persistentRoot_ = "./";
      break;
    case engine::RuntimePlatform::WebGLPlayer:
      persistentRoot_ = engine::Application::GetStreamingAssetsPath().string() + "/";
      break;
    default:
      persistentRoot_ = engine::Application::GetPersistentDataPath().string() + "/";
      break;
  }
  return persistentRoot_;
}

std::string ResourcePaths::PersistentBundleDir() {
  if (persistentBundleDir_.empty()) {
    persistentBundleDir_ = PersistentRoot() + ResourcesSetting::PlatformBundleSubPath() + "/";
  }
  return persistentBundleDir_;
}

std::string ResourcePaths::PersistentArchivePath() {
  if (persistentArchivePath_.empty()) {
    persistentArchivePath_ = PersistentRoot() + ResourcesSetting::PlatformFolder() + ".7z";
  }
  return persistentArchivePath_;
}

std::string ResourcePaths::StreamingBundleFolder() {
  if (streamingBundleFolder_.empty())
    streamingBundleFolder_ = StreamingRoot() + ResourcesSetting::PlatformFolder();
  return streamingBundleFolder_;
}

std::string ResourcePaths::StreamingBundleDir() {
  if (streamingBundleDir_.empty())
    streamingBundleDir_ = StreamingRoot() + ResourcesSetting::PlatformFolder() + "/";
  return streamingBundleDir_;
}

void ResourcePaths::ResetCache() {
  streamingRoot_.clear();
  persistentRoot_.clear();
  persistentBundleDir_.clear();
  persistentArchivePath_.clear();
  streamingBundleDir_.clear();
}

void ResourcePaths::ResetAllForTests() {
  ResetCache();
  streamingBundleFolder_.clear();
}

}  // namespace club
