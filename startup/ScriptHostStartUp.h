#pragma once

namespace club {

// The app's start-up as far as the script host goes: the core's start-up, then the Lua manager
// registered in the app facade as "LuaManager" and started (its task runs over the next frames).
// The full manager sequence of the facade grows on this. Main thread, with the player running.
class ScriptHostStartUp {
 public:
  // Throws std::invalid_argument for a bad setting (from the core's start-up).
  static void Start();
};

}  // namespace club
