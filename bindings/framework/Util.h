#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "core/app/AppConfig.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace club {

// The shared static helpers that host code and scripts call: conversions, hashes, time texts,
// files and paths, logs and the BI context, platform facts, stored preferences and sound settings,
// sound shortcuts, the clipboard, screenshots and the pooled-object helpers. Most members forward
// to another manager. Failures are std::exception subclasses (the script binding turns them into
// script errors). Main thread only.
class Util {
 public:
  // A value of any script kind, as the conversions take it. `Other` stands for what no conversion
  // accepts (a table, a function, a host object) and carries its kind's name for the error text.
  struct Other {
    std::string kind;
  };
  using AnyValue = std::variant<std::monostate, bool, double, std::int64_t, std::string, Other>;

  // ---- conversion, random numbers, text ----

  // A number rounds to the nearest integer, halves to even; a text must hold a whole number
  // (blanks and a sign allowed); true 1, false 0, nil 0. Anything else, a value out of range, NaN
  // or an infinity throws std::invalid_argument or std::out_of_range.
  static std::int32_t Int(const AnyValue& value);
  static std::int64_t Long(const AnyValue& value);
  // Converted to single precision (texts may hold fractions), then rounded to 2 decimals with
  // halves to even in double precision.
  static float Float(const AnyValue& value);
  // A float in [min, max] from the engine's generator; a NaN or infinite bound is refused
  // (std::invalid_argument).
  static float Random(float min, float max);
  // An integer in [min, max).
  static std::int32_t RandomInt(std::int32_t min, std::int32_t max);
  // The part after the last "_"; the whole text when there is none.
  static std::string Uid(std::string_view text);

  // ---- hashes and text checks ----

  // MD5 of the text without its line breaks, lower-case hex.
  static std::string md5(std::string_view text);
  // MD5 of the file's bytes, lower-case hex. Throws std::runtime_error "md5file() fail, error:" and
  // the cause when the file cannot be read.
  static std::string md5file(const std::string& path);
  // MD5 of "a b", upper-case hex; "" (with the failure logged) when hashing fails.
  static std::string GetSecurityMd5String(std::string_view a, std::string_view b);
  // The CRC-32 of the whole file; 0 when no file is there. Throws std::system_error when an
  // existing file cannot be read.
  static std::uint32_t ComputeCRC32(const std::filesystem::path& path);
  // 1 for a non-empty text of letters, digits and "_" (one final line feed allowed), else 0.
  static std::int32_t CheckAcountRight(std::string_view text);
  static bool CheckEmoji(std::string_view text);

  // ---- time ----

  // Milliseconds since 1970-01-01 00:00 UTC by the engine's wall clock, fraction dropped.
  static std::int64_t GetTime();
  // "{0:D2}:{1:D2}:{2:D2}" of hours, minutes and seconds; a negative count lands in the seconds.
  static std::string FormatTime(std::int32_t seconds);
  // The local hour and minute, "09:05".
  static std::string GetRefreshTime();
  // The time helper's last tick (nothing advances it).
  std::uint32_t GetTickTime() const;

  // ---- files and paths ----

  // The downloaded bundle folder (ResourcePaths::PersistentBundleDir).
  static std::string DataPath();
  // The configuration folder of the utilities; none in a configuration source mode other than 0
  // and 1. Cached once computed.
  static std::optional<std::string> PBDataPath();
  static std::string AppContentBundlePath();
  static std::string GetRelativePath();
  // The whole file as UTF-8 (a UTF-16 or UTF-32 byte-order mark converts). Throws for a missing or
  // unreadable file.
  static std::string GetFileText(const std::string& path);
  static bool IsFileExistByPath(const std::string& path);
  // A file under the writable root.
  static bool IsFileExist(const std::string& name);
  // The largest side of a captured image.
  static constexpr int MaxCaptureSide = 16384;
  // The screen inside the rectangle as PNG bytes (RGB, sides truncated to whole pixels; outside the
  // screen reads black). With save, also written atomically to "<writable root>/Screenshot.png".
  // A side below 1 or above MaxCaptureSide, or a coordinate that is no finite number, throws
  // std::invalid_argument.
  static std::vector<std::uint8_t> CaptureScreenshotEx(engine::Rect rect, bool save = false);

  // ---- logs and the BI context ----

  // The four log members write only while the debug switch is on; the first argument is unused.
  static void Log(std::int32_t unused, std::string_view text);
  static void LogWarning(std::int32_t unused, std::string_view text);
  // At warning level.
  static void LogError(std::int32_t unused, std::string_view text);
  static void LogException(std::int32_t unused, std::string_view text);
  static void LogBILog(const std::string& eventName, const std::string& payload);
  static void InitRoleInfo(const std::string& key, const std::string& roleId, const std::string& roleName,
                           std::int32_t serverId, std::int32_t roleLevel);
  static void SetRoleName(const std::string& roleName);
  static void SetRoleLevel(std::int32_t roleLevel);

  // ---- platform, device, versions ----

  // "android", "ios", "mac" or "editor".
  static std::string GetPlatform();
  static constexpr bool IsArm64bit() { return AppConfig::Is64BitBuild; }
  // "V" and the resource version's four numbers.
  static std::string GetVersion();
  // The client version: "{major}.{minor}", major * 100 + minor, and
  // major * 10000000 + minor * 10000 + build.
  static std::string GetCurAPPVersion();
  static std::int32_t GetCurAPPVersionInt();
  static std::int32_t GetCurResourceVersion();
  // The current language's name (through the language manager's single instance); empty once the
  // language manager is released.
  static std::string GetCurLanuage();
  static float GetBattery() { return 0; }
  static bool NetAvailable();
  static bool IsWifi();
  // The watched network kind (0 none, 1 mobile data, 2 local network) and the network manager's ping.
  static void GetNetState(std::int32_t& netType, std::int32_t& ping);
  // 300 ms when the device has a vibrator.
  static void Vibrate();
  static bool WeiXinIsExist() { return false; }
  static bool AppIsExist(const std::string& packageName);
  // Nothing for an empty text; a failure is logged.
  static void CopyToClipboard(const std::string& text);
  static std::string ClipBoard();
  static void ClipBoard(const std::string& text);
  static void ClearMemory() {}

  // ---- stored preferences ----

  // True, "" and -1 for a key that is not stored. The setters refuse a key or text beyond the
  // sizes scripts may store (engine::PlayerPrefs::CheckSizes).
  static bool GetLocalData_Bool(const std::string& key);
  static void SetLocalData_Bool(const std::string& key, bool value);
  static std::string GetLocalData_String(const std::string& key);
  static void SetLocalData_String(const std::string& key, const std::string& value);
  static std::int32_t GetLocalData_Int(const std::string& key);
  static void SetLocalData_Int(const std::string& key, std::int32_t value);

  // ---- stored sound settings: SoundSettings' rules (scripts apply them to the sound manager) ----

  static bool MusicEnable();
  static void MusicEnable(bool on);
  static bool SFXEnable();
  static void SFXEnable(bool on);
  static float MusicVolume();
  static void MusicVolume(float volume);
  static float SFXVolume();
  static void SFXVolume(float volume);

  // ---- sound playback (the sound manager's single instance) ----

  static void PlayBgMusic(const std::string& name);
  static void StopBgAudio();
  static void PlayEffSound(const std::string& name);
  static void StopEffSound(const std::string& name);
  static void StopAllEffSound();
  static void ChangeAudioVolume(float volume);

  // ---- scene objects from the named pools (AppFacade's object pool manager) ----
  // Each throws std::logic_error while no pool manager is registered; an index outside a pool's
  // spawned list throws std::out_of_range.

  static std::int32_t GetObjByPoolName(const std::string& poolName);
  static void ReleaseObjByPoolName(const std::string& poolName, std::int32_t index);
  static std::int32_t GetObjMJPai(const std::string& poolName, const std::string& parentName);
  // Under the scene object named like the pool.
  static void SetParent(const std::string& poolName, std::int32_t index);
  // Local position zero and rotation identity; nothing when either is missing.
  static void SetParent(engine::GameObject* parent, engine::GameObject* child);
  static void SetObjActive(const std::string& poolName, std::int32_t index, bool active);
  // 0, 0, 0 for no object.
  static void GetObjPostion(const std::string& poolName, std::int32_t index, float& x, float& y, float& z);
  static void GetWorldObjPostion(const std::string& poolName, std::int32_t index, float& x, float& y, float& z);
  // Each renames the object to the index's decimal text; nothing for no object.
  static void SetObjPostion(const std::string& poolName, std::int32_t index, engine::Vector3 position);
  static void SetObjPostion(const std::string& poolName, std::int32_t index, float x, float y, float z);
  static void SetWorldObjPostion(const std::string& poolName, std::int32_t index, float x, float y, float z);
  // Destroys every child object, the last first; nothing for a missing transform.
  static void ClearChild(engine::Transform* transform);

  // ---- host-only helpers ----

  // The active scene object of that name or path, or null.
  static engine::GameObject* FindSceneObject(const std::string& name);
  // The language sheet's record of the key in the current language; null when it is missing.
  template <class T>
  static std::shared_ptr<const T> GetLocalizedData(std::string_view key) {
    GameConfigManager* config = GameConfigManager::Instance();
    LanguageManager* language = LanguageManager::Instance();
    if (config == nullptr || language == nullptr) return nullptr;
    return config->template GetLocalizedData<T>(key, language->CurrentLanguage());
  }

  // The stored-volume rule on a stored text: the number, or none when it does not parse.
  static std::optional<float> ParseVolume(std::string_view text);
  // Forgets the cached configuration path (tests).
  static void ResetForTests();
};

}  // namespace club
