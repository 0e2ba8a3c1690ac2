/*
 * Undoes the XOR on a bundle file's first byte, judging by the position taken before the read,
 * since reading moves it.
 */
#include "assets/bundles/BundleFileStream.h"

#include "core/app/AppConfig.h"

namespace club {

std::uint8_t BundleFileStream::Key() {
  return AppConfig::BundleFileKey;
}

std::size_t BundleFileStream::Read(std::span<std::uint8_t> buffer) {
  const std::uint64_t position = file_.GetPosition();
  const std::size_t got = file_.Read(buffer);
  if (position == 0 && got > 0) buffer[0] ^= Key();
  return got;
}

}  // namespace club
