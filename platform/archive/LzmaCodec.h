#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace archives {

// LZMA buffers in the classic ".lzma" layout (5 property bytes, the 64-bit uncompressed size, the
// stream), the form the 7z tool reads and writes with "-tlzma". Keeps the text of its last failure.
class LzmaCodec {
 public:
  static constexpr int kDefaultLevel = 6;
  // Decoding stops past this many output bytes, so a hostile header cannot exhaust memory.
  static constexpr std::size_t kDefaultMaxOutputBytes = std::size_t{512} << 20;

  // Level 0 (fastest) to 9 (smallest).
  bool Compress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                int level = kDefaultLevel);
  // Fails on data that is not LZMA, damaged, truncated, or larger than `maxOutputBytes`.
  bool Decompress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                  std::size_t maxOutputBytes = kDefaultMaxOutputBytes);

  const std::string& LastError() const { return lastError_; }

 private:
  bool Fail(std::string text);

  std::string lastError_;
};

}  // namespace archives
