#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// What the app was started with: the persistent data folder and the settings object from
// `--config FILE` (setting names and values, read by the layers that own them). Set once at
// start-up on the main thread, before the frame loop runs; read-only afterwards.
class LaunchSettings {
 public:
  // `$XDG_DATA_HOME/club-client`, else `~/.local/share/club-client`, unless set.
  static std::filesystem::path GetDataDir();
  static void SetDataDir(std::filesystem::path dir);

  // An empty object unless set.
  static const nlohmann::json& GetSettings();
  static void SetSettings(nlohmann::json settings);
  // Reads a settings file; it must hold one JSON object. Throws std::runtime_error with a clear
  // message (file and reason) otherwise.
  static nlohmann::json ReadSettingsFile(const std::filesystem::path& file);

  // A setting by name, or `fallback` when missing or of another type.
  template <class T>
  static T Get(const std::string& name, T fallback) {
    const nlohmann::json& settings = GetSettings();
    auto it = settings.find(name);
    if (it == settings.end()) return fallback;
    try {
      return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
      return fallback;
    }
  }
};

}  // namespace engine
