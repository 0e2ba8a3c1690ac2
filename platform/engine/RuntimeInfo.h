#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/LaunchSettings.h"

namespace engine {

// The platforms the engine knows, numbered as scripts know them.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17,
};

inline const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::OSXEditor:
      return "OSXEditor";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor:
      return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor:
      return "LinuxEditor";
    case RuntimePlatform::WebGLPlayer:
      return "WebGLPlayer";
  }
  return "Unknown";
}

// Facts about the player build and its folders. The headless host is a Linux player; the data
// folder (the app's own files) defaults to the executable's folder and the streaming-assets folder
// (shipped content) to "StreamingAssets" inside it. The persistent data folder is the launch
// settings' data folder. Set at start-up on the main thread (tests set their own folders).
class RuntimeInfo {
 public:
  static RuntimePlatform GetPlatform() { return State().platform; }
  static void SetPlatform(RuntimePlatform platform) { State().platform = platform; }
  static bool IsEditor() {
    const RuntimePlatform p = GetPlatform();
    return p == RuntimePlatform::OSXEditor || p == RuntimePlatform::WindowsEditor ||
           p == RuntimePlatform::LinuxEditor;
  }
  // A development build of the player (an unoptimised build with assertions).
  static constexpr bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }

  static std::filesystem::path GetDataPath() {
    if (!State().dataPath.empty()) return State().dataPath;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
  }
  static void SetDataPath(std::filesystem::path path) {
    State().dataPath = std::move(path);
  }
  static std::filesystem::path GetStreamingAssetsPath() {
    if (!State().streamingAssetsPath.empty()) return State().streamingAssetsPath;
    return GetDataPath() / "StreamingAssets";
  }
  static void SetStreamingAssetsPath(std::filesystem::path path) {
    State().streamingAssetsPath = std::move(path);
  }
  static std::filesystem::path GetPersistentDataPath() {
    return LaunchSettings::GetDataDir();
  }

 private:
  struct Values {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::filesystem::path dataPath;
    std::filesystem::path streamingAssetsPath;
  };
  static Values& State() {
    static Values values;
    return values;
  }
};

}  // namespace engine
