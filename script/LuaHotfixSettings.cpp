/*
 * Loads the reload settings from the built-in resources, works out which Lua files a reload takes
 * and tests the shortcut keys. GetReloadFiles supplies the real folders to ReloadFilesUnder, which
 * does the choosing from its arguments and the fields. ReadFields and WriteFields carry those
 * fields from and to JSON under the same keys.
 */
#include "script/LuaHotfixSettings.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Resources.h"
#include "script/LuaSettings.h"

namespace ClubFramework {

namespace {

// Every "*.lua" file in the folder and its subfolders, in a stable order.
void AddLuaFiles(const std::filesystem::path& folder, std::vector<std::string>& files) {
  // With the error_code overloads, a folder that is missing or cannot be opened adds no files
  // instead of throwing.
  std::error_code error;
  std::vector<std::string> found;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && it->path().extension() == ".lua") found.push_back(it->path().string());
  }
  // Sorting before the append orders files within this folder only, so results keep the sequence
  // of searchFolders.
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
}

// A missing or non-array field gives an empty list, and items that are not strings are skipped:
// ["a", 3, "b"] reads as "a", "b".
std::vector<std::string> ReadTexts(const nlohmann::json& fields, const char* name) {
  std::vector<std::string> texts;
  const auto it = fields.find(name);
  if (it == fields.end() || !it->is_array()) return texts;
  for (const nlohmann::json& item : *it) {
    if (item.is_string()) texts.push_back(item.get<std::string>());
  }
  return texts;
}

// The fallback covers a missing or non-integer value; an integer is cast without a check against
// the known keys.
engine::KeyCode ReadKey(const nlohmann::json& fields, const char* name, engine::KeyCode fallback) {
  const auto it = fields.find(name);
  return it != fields.end() && it->is_number_integer() ? static_cast<engine::KeyCode>(it->get<int>()) : fallback;
}

}  // namespace

LuaHotfixSettings* LuaHotfixSettings::Instance() {
  static bool registered = false;
  if (!registered) {
    // The class is registered before the first load, so that the asset's stored class name can be
    // resolved.
    engine::DataAssetTypes::Register<LuaHotfixSettings>("ClubFramework.LuaHotfixSettings");
    registered = true;
  }
  // The resources keep what they loaded; a missing asset is looked for again on the next call.
  static engine::Ref<LuaHotfixSettings> instance;
  if (!instance) {
    // A stored data asset's class is the one its file names: asked for by path alone.
    instance = dynamic_cast<LuaHotfixSettings*>(engine::Resources::Load("LuaHotfixSettings"));
  }
  return instance.Get();
}

std::vector<std::string> LuaHotfixSettings::GetReloadFiles() const {
  return ReloadFilesUnder(LuaSettings::EditorLuaFolder(), engine::Application::GetDataPath().string());
}

std::vector<std::string> LuaHotfixSettings::ReloadFilesUnder(const std::string& luaFolder,
                                                             const std::string& dataPath) const {
  std::vector<std::string> files;
  // The specific list wins over searchFolders, and with neither in use the whole Lua folder is
  // scanned.
  if (reloadOnlySpecFiles) {
    // The project form of the Lua folder: the data path written as "Assets".
    std::string projectFolder = luaFolder;
    // With data path "/p/Assets" and Lua folder "/p/Assets/Lua" this gives "Assets/Lua", so
    // "Assets/Lua/Main.lua" becomes "/p/Assets/Lua/Main.lua" below.
    if (projectFolder.starts_with(dataPath)) projectFolder = "Assets" + projectFolder.substr(dataPath.size());
    for (const std::string& file : specFiles) {
      if (!file.starts_with("Assets/")) continue;
      std::string full = file;
      if (const std::size_t at = full.find(projectFolder); at != std::string::npos)
        full.replace(at, projectFolder.size(), luaFolder);
      files.push_back(std::move(full));
    }
  } else if (!searchFolders.empty()) {
    for (const std::string& folder : searchFolders) AddLuaFiles(std::filesystem::path(luaFolder) / folder, files);
  } else {
    AddLuaFiles(luaFolder, files);
  }
  return files;
}

bool LuaHotfixSettings::IsShortcutPressed() const {
  using engine::Input;
  using engine::KeyCode;
  const bool first = shortcut_1 != KeyCode::None;
  const bool second = shortcut_2 != KeyCode::None;
  if (first && second) {
    // Either key may go down last; the press that completes the pair fires, and holding both does
    // not repeat it.
    return (Input::GetKey(shortcut_1) && Input::GetKeyDown(shortcut_2)) ||
           (Input::GetKeyDown(shortcut_1) && Input::GetKey(shortcut_2));
  }
  if (first) return Input::GetKeyDown(shortcut_1);
  if (second) return Input::GetKeyDown(shortcut_2);
  return false;
}

// Each field is assigned, so a missing key resets it to its default and does not keep the earlier
// value.
void LuaHotfixSettings::ReadFields(const nlohmann::json& fields, engine::AssetResolver&) {
  shortcut_1 = ReadKey(fields, "shortcut_1", engine::KeyCode::LeftControl);
  shortcut_2 = ReadKey(fields, "shortcut_2", engine::KeyCode::F5);
  searchFolders = ReadTexts(fields, "searchFolders");
  const auto only = fields.find("reloadOnlySpecFiles");
  reloadOnlySpecFiles = only != fields.end() && only->is_boolean() && only->get<bool>();
  specFiles = ReadTexts(fields, "specFiles");
}

void LuaHotfixSettings::WriteFields(nlohmann::json& fields) const {
  // Keys are written as integers because ReadKey accepts nothing else.
  fields["shortcut_1"] = static_cast<int>(shortcut_1);
  fields["shortcut_2"] = static_cast<int>(shortcut_2);
  fields["searchFolders"] = searchFolders;
  fields["reloadOnlySpecFiles"] = reloadOnlySpecFiles;
  fields["specFiles"] = specFiles;
}

}  // namespace ClubFramework
