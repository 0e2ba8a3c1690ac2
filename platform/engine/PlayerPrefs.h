#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Stored preferences: text, 32-bit integer and float values by key, kept in one file under the
// persistent data folder ("PlayerPrefs.json"). Main thread only.
//
// The file is read on first use (stale temporary files of an interrupted save are removed then).
// A damaged entry is dropped alone (logged with its key); a file that cannot be read at all is
// read as empty. Either way the damaged file is kept under a new name ("PlayerPrefs.json.corrupt",
// then ".corrupt.1", ...; never over an older copy). Changes live in memory until Save
// (explicit, or the player's clean quit), which replaces
// the file atomically; a crash loses only unsaved changes.
class PlayerPrefs {
 public:
  // The longest key and text value, in bytes, that scripts may store: every save rewrites every
  // entry, so one oversized entry would make each later save slow. The host's own values (an
  // update document, receipts) are not held to them.
  static constexpr std::size_t kMaxKeySize = 1024;
  static constexpr std::size_t kMaxValueSize = 64 * 1024;
  // The largest stored-preferences file that is read (a larger one is kept aside, unread).
  static constexpr std::uint64_t kMaxFileSize = 64ull * 1024 * 1024;
  // Throws std::invalid_argument, the text starting with `setter`, for a key or value above them.
  static void CheckSizes(std::string_view setter, std::string_view key, std::string_view value = {});

  static void SetString(const std::string& key, std::string value);
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetFloat(const std::string& key, float value);
  // A missing key, or one stored as another kind, reads as `fallback`.
  static std::string GetString(const std::string& key, std::string fallback = {});
  static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes every value now (also when nothing changed). A failure is logged as an error; the
  // values stay in memory and the previous file stays intact. Returns whether the file was written.
  static bool Save();
  // Saves when something changed since the last save; the player calls it on a clean quit.
  static bool SaveIfChanged();

  // The file in use: `LaunchSettings::GetDataDir()` / "PlayerPrefs.json". When the data folder
  // changes, the next use reads the file of the new folder (unsaved changes are dropped).
  static std::filesystem::path GetFilePath();
  static constexpr const char* FileName = "PlayerPrefs.json";

  // Forgets the values in memory without saving, as a process end would; the next use reads the
  // file again. For tests and tools.
  static void Unload();
};

}  // namespace engine
