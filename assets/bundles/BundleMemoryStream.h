#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/assets/Stream.h"

namespace club {

// Downloaded bundle bytes read with their enciphered first byte restored (XORed with `Key()`,
// which differs from the file key), on the same rule as BundleFileStream. Owns the bytes.
class BundleMemoryStream : public engine::Stream {
 public:
  explicit BundleMemoryStream(std::vector<std::uint8_t> bytes) : memory_(std::move(bytes)) {}

  // The key of downloaded bundle bytes: the BundleMemoryKey setting.
  static std::uint8_t Key();

  std::size_t Read(std::span<std::uint8_t> buffer) override;
  bool Seek(std::uint64_t position) override { return memory_.Seek(position); }
  std::uint64_t GetPosition() const override { return memory_.GetPosition(); }
  std::uint64_t GetLength() const override { return memory_.GetLength(); }
  void Close() override { memory_.Close(); }
  bool IsOpen() const override { return memory_.IsOpen(); }

 private:
  engine::MemoryStream memory_;
};

}  // namespace club
