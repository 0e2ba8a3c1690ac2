#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/engine/assets/Stream.h"

namespace club {

// A bundle file read with its enciphered first byte restored: the build tools XOR the byte at
// position 0 with `Key()`, and every read that covers position 0 gets the original back, whatever
// was read or sought before. All other bytes pass through. Check IsOpen().
class BundleFileStream : public engine::Stream {
 public:
  explicit BundleFileStream(const std::filesystem::path& path) : file_(path) {}

  // The key of bundle files: the BundleFileKey setting.
  static std::uint8_t Key();

  std::size_t Read(std::span<std::uint8_t> buffer) override;
  bool Seek(std::uint64_t position) override { return file_.Seek(position); }
  std::uint64_t GetPosition() const override { return file_.GetPosition(); }
  std::uint64_t GetLength() const override { return file_.GetLength(); }
  void Close() override { file_.Close(); }
  bool IsOpen() const override { return file_.IsOpen(); }

 private:
  engine::FileStream file_;
};

}  // namespace club
