#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Application.h"

namespace club {

// Process-wide resource settings: the target platform, the load modes, the bundle extension, the
// bundle category folders and the project-relative art folders under which assets are addressed
// (an asset path is folder + "/" + name). Main thread only.
class ResourcesSetting {
 public:
  // The platform; when never set, the engine's own platform is taken (and the omission logged once).
  static engine::RuntimePlatform Platform();
  // Stores the platform and empties the path caches.
  static void SetPlatform(engine::RuntimePlatform platform);
  static bool HasPlatform() { return platform_.has_value(); }

  // "androidBundle", "iosBundle", "macData", "webData" or "pcData".
  static std::string PlatformFolder();
  // "{folder}/{folder}".
  static std::string PlatformBundleSubPath();
  // The engine's data folder, lower-cased.
  static std::string LowerDataPath();
  static std::string EditorLuaFolder() { return LowerDataPath() + "/Scripts/Code/ClubFramework/lua/"; }
  static std::string EditorBridgeLuaFolder() {
    return LowerDataPath() + "/Scripts/Code/ClubFramework/Bridge/Lua/";
  }

  // The load modes: project files through the built-in resources, asset bundles, the web.
  static constexpr std::int32_t LoaderType_Local = 0;
  static constexpr std::int32_t LoaderType_AssetBundle = 1;
  static constexpr std::int32_t LoaderType_www = 2;
  // 1: load assets from bundles; anything else: editor mode.
  static inline std::int32_t AssetLoadMode = LoaderType_AssetBundle;
  // 1: configuration under the downloaded bundle folder; 0: beside the project.
  static inline std::int32_t ConfigSourceMode = 1;
  static inline std::string BundleExtension = ".bundle";

  // Bundle category folders by resource type.
  static inline const std::string Particle = "particle";
  static inline const std::string Scene = "scene";
  static inline const std::string Vedio = "vedio";
  static inline const std::string UIPrefab = "ui_panel";
  static inline const std::string UITexture = "ui_texture";
  static inline const std::string UIParticle = "ui_uiparticle";
  static inline const std::string UISpine = "ui_uispine";
  static inline const std::string UIIcon = "ui_icon";
  static inline const std::string Audio = "audio";
  static inline const std::string Object = "object";
  static inline const std::string Block = "block";

  // Configuration folders: tables (downloaded, project) and utilities (downloaded, project).
  static inline const std::string ConfFolder = "conf";
  static inline const std::string ProjectConfDataFolder = "conf/data_dat";
  static inline const std::string UtilConfFolder = "conf";
  static inline const std::string ProjectConfProtoFolder = "conf/data_proto";

  // The block ("obs") data of scenes in local mode.
  static inline const std::string BlockDataFolder = "conf/scene/obs";
  // Video clips: "{folder}/{name}", with the suffix in editor mode.
  static inline const std::string VedioClipSuffix = ".mp4";

  // Art folders (project-relative).
  static inline const std::string EffectPrefabFolder = "Assets/Arts/effect/prefab";
  static inline const std::string SpinePrefabFolder = "Assets/Arts/spine/prefab";
  static inline const std::string ObjectPrefabFolder = "Assets/Arts/object/prefab";
  static inline const std::string CinemaFolder = "Assets/Arts/cinema";
  static inline const std::string VedioFolder = "Assets/Arts/vedio";
  static inline const std::string UIPanelFolder = "Assets/Arts/ui/panel";
  static inline const std::string UISpriteFolder = "Assets/Arts/ui/sprite";
  static inline const std::string UIIconFolder = "Assets/Arts/ui/icon";
  static inline const std::string UITextureFolder = "Assets/Arts/ui/texture";
  static inline const std::string UITextureNoneAlphaFolder = "Assets/Arts/ui/texture/NoneAlpha";
  static inline const std::string UITextureAlphaFolder = "Assets/Arts/ui/texture/Alpha";
  static inline const std::string UITextureSceneFolder = "Assets/Arts/ui/texture/Scene";
  static inline const std::string UISpineFolder = "Assets/Arts/ui/spine";
  static inline const std::string UIParticleFolder = "Assets/Arts/ui/particle";
  static inline const std::string AudioFolder = "Assets/Arts/audio";

  // The enciphered file list in the downloaded bundle folder, deciphered into "filelist.txt".
  static inline const std::string EncryptedFileListName = "a87e543a42797532";

  // Not set again, as at process start (tests).
  static void ResetForTests();

 private:
  static inline std::optional<engine::RuntimePlatform> platform_;
  static inline bool reportedUnset_ = false;
};

}  // namespace club
