#pragma once

namespace club {

// The application core's first step at start-up, on the main thread with the player running:
// reads the app configuration from the launch settings, installs the cipher's key and IV, removes
// the temporary files that writers of an earlier, killed run left in the data folder, points
// the time helpers at the engine's clocks, creates and initialises the log manager (the file log in
// the data folder), routes the core utilities' log hook through the host's log and installs the
// hooks through which lower subsystems reach higher ones (SubsystemHooks).
class CoreStartUp {
 public:
  // Throws std::invalid_argument for a bad setting (the message names the setting, never a secret).
  static void Run();
  // The one sweep of stale temporaries: removes, anywhere in the data folder, the temporary files
  // that writers of an earlier, killed run left (preferences, web caches, the install journal, the
  // log cache...). No writer sweeps its own. Returns how many went; Run reports that number once
  // the log manager has started.
  static int RemoveStaleTemps();
  // Undoes the hooks (the log hook, the clocks, the subsystems' hooks); the log manager goes with its
  // scene object.
  static void Stop();
};

}  // namespace club
