#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/assets/DataAsset.h"

namespace ClubFramework {

// The development tools' settings for reloading Lua sources: which files a reload takes and the
// key combination that starts it. A stored data asset of the built-in resources,
// "LuaHotfixSettings"; nothing in the app itself calls it. Main thread only.
class LuaHotfixSettings : public engine::DataAsset {
 public:
  // The two keys of the shortcut (None leaves a slot empty).
  engine::KeyCode shortcut_1 = engine::KeyCode::LeftControl;
  engine::KeyCode shortcut_2 = engine::KeyCode::F5;
  // Folders below the editor's Lua folder to scan.
  std::vector<std::string> searchFolders;
  // When true only specFiles ("Assets/..." paths) are reloaded.
  bool reloadOnlySpecFiles = false;
  std::vector<std::string> specFiles;

  LuaHotfixSettings() : DataAsset("LuaHotfixSettings") {}

  // The settings asset of the built-in resources, loaded once; null when there is none.
  static LuaHotfixSettings* Instance();
  // Full paths of the files a reload takes (see the fields).
  std::vector<std::string> GetReloadFiles() const;
  // Whether the shortcut fires in this frame.
  bool IsShortcutPressed() const;

  // The same for given folders: the editor's Lua folder and the engine's data folder.
  std::vector<std::string> ReloadFilesUnder(const std::string& luaFolder, const std::string& dataPath) const;

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
};

}  // namespace ClubFramework
