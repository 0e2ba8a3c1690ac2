#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// A sound: its encoded file bytes and what is known of its format. WAV files are measured from
// their header; other formats carry the length their import settings give.
class AudioClip : public Object {
 public:
  struct Format {
    int samples = 0;  // per channel
    int channels = 0;
    int frequency = 0;  // samples per second
    float length = 0;   // seconds
  };

  AudioClip(std::string name, Format format, std::vector<std::uint8_t> data, std::string extension = {});
  // A new silent clip owned by the asset store.
  static AudioClip* New(std::string name, int samples, int channels, int frequency);
  // Reads the format from a RIFF/WAVE header; false when it is not one.
  static bool ReadWavFormat(const std::vector<std::uint8_t>& bytes, Format& format);

  float GetLength() const noexcept { return format_.length; }
  int GetSamples() const noexcept { return format_.samples; }
  int GetChannels() const noexcept { return format_.channels; }
  int GetFrequency() const noexcept { return format_.frequency; }
  // The encoded file (empty for a clip made at run time).
  const std::vector<std::uint8_t>& GetData() const noexcept { return data_; }
  // ".wav", ".ogg" ... of the source file.
  const std::string& GetExtension() const noexcept { return extension_; }

 private:
  Format format_;
  std::vector<std::uint8_t> data_;
  std::string extension_;
};

}  // namespace engine
