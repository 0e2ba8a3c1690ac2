#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

#include "assets/BundleStreamBuf.h"

namespace club {

// Downloaded bundle bytes read with their enciphered first byte restored (XORed with `Key()`,
// which differs from the file key). Read-only and seekable; the bytes are owned by the stream.
class BundleMemoryStream : public std::istream {
 public:
  explicit BundleMemoryStream(std::vector<std::uint8_t> bytes);
  ~BundleMemoryStream() override;

  // The key of downloaded bundle bytes: the BundleMemoryKey setting.
  static std::uint8_t Key();

  std::size_t Size() const;
  void Close() {}

 private:
  class MemoryBuf;
  std::unique_ptr<MemoryBuf> buffer_;
};

}  // namespace club
