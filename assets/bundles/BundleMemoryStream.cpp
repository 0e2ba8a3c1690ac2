/*
 * Restores the first byte of in-memory bundle data by XOR, only in reads that start at position 0.
 */
#include "assets/bundles/BundleMemoryStream.h"

#include "core/app/AppConfig.h"

namespace club {

std::uint8_t BundleMemoryStream::Key() {
  return AppConfig::BundleMemoryKey;
}

std::size_t BundleMemoryStream::Read(std::span<std::uint8_t> buffer) {
  // Taken before the read, which moves the position on.
  const std::uint64_t position = memory_.GetPosition();
  const std::size_t got = memory_.Read(buffer);
  if (position == 0 && got > 0) buffer[0] ^= Key();
  return got;
}

}  // namespace club
