#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
  // message otherwise: the file and the reason (a folder, unreadable, a JSON error with its line
  // and column, a whole number beyond 64 bits, not an object).
  // The file must be a regular file (a FIFO or a device is refused unread) of at most
  // MaxSettingsFileBytes.
  static nlohmann::json ReadSettingsFile(const std::filesystem::path& file);
  static constexpr std::uint64_t MaxSettingsFileBytes = 1024 * 1024;

  // The kinds of value a setting takes.
  enum class Kind { Text, Bool, Int32, Int64, Number, TextOrObject, TextList, ExistingFile };
  struct Setting {
    const char* name;
    Kind kind;
  };
  // The settings that the platform layers read themselves (the system's own layers list theirs).
  static const std::vector<Setting>& PlatformSettings();
  // Throws std::invalid_argument naming the setting (never its value) for a value of the wrong
  // kind, or an ExistingFile setting naming no readable file. Names not in `known` are left alone.
  static void CheckKinds(const nlohmann::json& settings, const std::vector<Setting>& known);
  // The known name nearest to `name` (letter case ignored; at most a few edits away), or "".
  static std::string NearestName(const std::string& name, const std::vector<std::string>& known);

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
