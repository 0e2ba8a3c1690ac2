#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Task.h"

namespace club {

// Switches the app to another scene by name with a smooth progress on the client event hub (event
// 3015 with the counter 0 to 100 and the scene name): scenes built into the app load through the
// engine, the others through the scene loader of the asset system. At 100 it asks the scripts for
// the scene's first panel and reports the load time to BI. Single instance; released at quit.
class SceneLoadManager : public TessorEngine::Utility::MonoBehaviourSingle<SceneLoadManager> {
 public:
  static constexpr std::int32_t ProgressEvent = 3015;

  // Starts the load task and returns at once.
  void LoadScene(const std::string& sceneName);
  // From 100 on, "City" and "LaunchGame" ask the scripts for "p_citymainPanel" or "p_loginPanel";
  // true while the panel manager is still loading panels.
  bool OpenFirstPanel(std::int32_t counter, const std::string& sceneName);

  // The names of the scenes built into the app, read once per process.
  static const std::set<std::string>& BuiltInScenes();
  static void ResetForTests() { builtInScenes_.reset(); }

 private:
  engine::Task BundleLoadTask(std::string sceneName);
  engine::Task EngineLoadTask(std::string sceneName);
  static void RaiseProgress(std::int32_t counter, const std::string& sceneName);

  bool loaded_ = false;
  static inline std::optional<std::set<std::string>> builtInScenes_;
};

}  // namespace club
