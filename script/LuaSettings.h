#pragma once

#include <string>

namespace ClubFramework {

// Where the script host finds its code and which debugging aids it opens. The paths are computed
// at first use from the engine's data folders.
class LuaSettings {
 public:
  static const std::string& EditorLuaFolder();
  static const std::string& EditorBridgeLuaFolder();
  static constexpr const char* PlatformFolder = "Android";
  static const std::string& PersistentLuaFolder();
  static const std::string& DebuggerFolder();
  static inline bool SocketEnabled = true;
  static inline bool DebuggerEnabled = false;

  // The variant folders of the Lua code bundles.
  static constexpr const char* CommonFolder = "lua";
  static constexpr const char* Folder32 = "lua32";
  static constexpr const char* Folder64 = "lua64";
};

}  // namespace ClubFramework
