#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace club {

// The player's sound settings as the local database stores them: music and effects on or off, and
// their volumes. Only stored here; scripts apply them to the sound manager.
class SoundSettings {
 public:
  // The stored-preference keys.
  static inline const std::string MusicEnableKey = "MusicEnable";
  static inline const std::string SFXEnableKey = "SFXEnable";
  static inline const std::string MusicVolumeKey = "MusicVolume";
  static inline const std::string SFXVolumeKey = "SFXVolume";
  static constexpr float DefaultVolume = 0.8f;

  // A missing flag is stored as true.
  static bool MusicEnable();
  static void MusicEnable(bool on);
  static bool SFXEnable();
  static void SFXEnable(bool on);
  // A missing or empty volume is stored as "0.8"; one that does not parse too, with a warning.
  // Written as "{0:N2}" in the invariant culture; a volume that is no finite number throws
  // std::invalid_argument, a negative one is stored as 0.
  static float MusicVolume();
  static void MusicVolume(float volume);
  static float SFXVolume();
  static void SFXVolume(float volume);

  // The stored-volume rule on a stored text: the number, or none when it does not parse.
  static std::optional<float> ParseVolume(std::string_view text);
};

}  // namespace club
