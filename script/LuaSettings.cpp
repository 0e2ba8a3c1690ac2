/*
 * Builds the script host's folder paths, one function-local static per method, so a path is put
 * together on the first call and the same string is returned afterwards. A data folder that
 * changes later is not noticed.
 */
#include "script/LuaSettings.h"

#include <fmt/format.h>

#include "platform/engine/Application.h"

namespace ClubFramework {

const std::string& LuaSettings::EditorLuaFolder() {
  static const std::string folder =
      engine::Application::GetDataPath().string() + "/Scripts/Code/ClubFramework/Lua";
  return folder;
}

const std::string& LuaSettings::EditorBridgeLuaFolder() {
  static const std::string folder =
      engine::Application::GetDataPath().string() + "/Scripts/Code/ClubFramework/Bridge/Lua";
  return folder;
}

const std::string& LuaSettings::PersistentLuaFolder() {
  static const std::string folder =
      fmt::format("{0}/{1}/Lua", engine::Application::GetPersistentDataPath().string(), PlatformFolder);
  return folder;
}

const std::string& LuaSettings::DebuggerFolder() {
  // Built on PersistentLuaFolder, and unlike it ends with a slash.
  static const std::string folder = PersistentLuaFolder() + "/mobdebug/";
  return folder;
}

}  // namespace ClubFramework
