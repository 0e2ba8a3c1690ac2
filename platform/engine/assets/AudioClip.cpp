/*
 * Builds clips and measures WAV data. ReadWavFormat walks the RIFF chunks in file order: the fmt
 * chunk supplies the sample layout, and the data chunk after it ends the walk with a sample count
 * and a length. Clips made by New carry a format but no bytes and no extension.
 */
#include "platform/engine/assets/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/engine/assets/AssetStore.h"

namespace engine {
namespace {
std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

AudioClip::AudioClip(std::string name, Format format, std::vector<std::uint8_t> data, std::string extension)
    : Object(std::move(name)), format_(format), data_(std::move(data)), extension_(std::move(extension)) {}

AudioClip* AudioClip::New(std::string name, int samples, int channels, int frequency) {
  // A frequency of zero or less gives length 0 instead of a division by zero.
  Format format{samples, channels, frequency,
                frequency > 0 ? static_cast<float>(samples) / static_cast<float>(frequency) : 0.0f};
  return AssetStore::Instance().Adopt(
      std::make_shared<AudioClip>(std::move(name), format, std::vector<std::uint8_t>{}));
}

bool AudioClip::ReadWavFormat(const std::vector<std::uint8_t>& bytes, Format& format) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  int channels = 0;
  int frequency = 0;
  int bitsPerSample = 0;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::uint64_t size = U32(chunk + 4);
    const std::size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= bytes.size()) {
      channels = U16(bytes.data() + body + 2);
      frequency = static_cast<int>(U32(bytes.data() + body + 4));
      bitsPerSample = U16(bytes.data() + body + 14);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The values are still zero if no usable fmt chunk came first, and a rate above 0x7fffffff
      // has turned negative. Refusing both keeps the divisors below above zero and leaves the
      // caller's format untouched.
      if (channels <= 0 || frequency <= 0 || bitsPerSample <= 0 || bitsPerSample % 8 != 0) return false;
      // A truncated data chunk counts what is there.
      const std::uint64_t available = std::min<std::uint64_t>(size, bytes.size() - body);
      // A frame holds one sample per channel: 2 channels of 16 bits make 4 bytes, so 176400 bytes
      // are 44100 samples, one second at 44100 Hz.
      const std::uint64_t frameBytes = static_cast<std::uint64_t>(channels) * (bitsPerSample / 8);
      format.channels = channels;
      format.frequency = frequency;
      format.samples = static_cast<int>(std::min<std::uint64_t>(available / frameBytes, 0x7fffffff));
      format.length = static_cast<float>(format.samples) / static_cast<float>(frequency);
      return true;
    }
    // Chunks are padded to an even size that the size field leaves out: a body of 5 bytes advances
    // by 6.
    pos = body + size + (size & 1);
  }
  return false;
}

}  // namespace engine
