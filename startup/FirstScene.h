#pragma once

#include <filesystem>
#include <string>

namespace club {

// The app's first scene, a built-in resource: the launcher, the canvas "Canvas0" and the update
// view. Main thread only.
class FirstScene {
 public:
  // Its path among the built-in resources.
  static constexpr const char* Path = "Scenes/Launch";
  // The launch setting that names the built-in resources folder.
  static constexpr const char* BuiltinDirSetting = "BuiltinResourcesDir";

  // Makes the first scene's component types known to the type registry and the stored forms
  // (safe to repeat).
  static void RegisterTypes();
  // The built-in folder: the setting, else the folder this build ships with.
  static std::filesystem::path BuiltinDir();
  // Points the built-in resources at BuiltinDir, registers the types and starts loading the scene
  // (single mode; it is there from the next frame on). False (logged) when the scene is missing.
  static bool Load();
};

}  // namespace club
