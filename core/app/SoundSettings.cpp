#include "core/app/SoundSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/text/CompositeFormat.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/text/TextNumbers.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

bool StoredFlag(const std::string& key) {
  if (LocalDatabaseManager::ExistKey(key)) return LocalDatabaseManager::GetBoolDatabase(key);
  LocalDatabaseManager::SetBoolDatabase(key, true);
  return true;
}

float StoredVolume(const std::string& key) {
  if (LocalDatabaseManager::ExistKey(key)) {
    const std::string text = LocalDatabaseManager::GetStringDatabase(key);
    if (!text.empty()) {
      if (const std::optional<float> volume = SoundSettings::ParseVolume(text)) return *volume;
      // A damaged entry would break every read of the settings screen: fall back to the default.
      engine::Console::LogWarning("The stored " + key + " \"" + text + "\" is no number; it is reset to 0.8");
    }
  }
  LocalDatabaseManager::SetStringDatabase(key, "0.8");
  return SoundSettings::DefaultVolume;
}

// What the read side takes back is a finite number: a volume that is no number is refused rather
// than stored to be reset on the next read, and a negative one, no volume at all, is stored as 0.
// Larger ones stay, since scripts choose their own scale.
void StoreVolume(const std::string& key, float volume) {
  if (!std::isfinite(volume)) {
    const char* text = std::isnan(volume) ? "NaN" : volume > 0 ? "Infinity" : "-Infinity";
    throw std::invalid_argument("Util." + key + ": the volume " + text + " is no finite number");
  }
  LocalDatabaseManager::SetStringDatabase(key, CompositeFormat::FormatNumber(std::max(volume, 0.0f), "N2"));
}

}  // namespace

bool SoundSettings::MusicEnable() { return StoredFlag(MusicEnableKey); }
void SoundSettings::MusicEnable(bool on) { LocalDatabaseManager::SetBoolDatabase(MusicEnableKey, on); }
bool SoundSettings::SFXEnable() { return StoredFlag(SFXEnableKey); }
void SoundSettings::SFXEnable(bool on) { LocalDatabaseManager::SetBoolDatabase(SFXEnableKey, on); }
float SoundSettings::MusicVolume() { return StoredVolume(MusicVolumeKey); }
void SoundSettings::MusicVolume(float volume) { StoreVolume(MusicVolumeKey, volume); }
float SoundSettings::SFXVolume() { return StoredVolume(SFXVolumeKey); }
void SoundSettings::SFXVolume(float volume) { StoreVolume(SFXVolumeKey, volume); }

std::optional<float> SoundSettings::ParseVolume(std::string_view text) {
  double number = 0;
  if (!TextNumbers::TryParseInvariant(text, number) || !std::isfinite(number) ||
      std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  return static_cast<float>(number);
}

}  // namespace club
