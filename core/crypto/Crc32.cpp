/*
 * Feeds runs of bytes to zlib, passing the last result back in as the start value so that the
 * pieces chain.
 */
#include "core/crypto/Crc32.h"

#include <stdexcept>

#include <zlib.h>

namespace club {

void Crc32::AddBytes(std::span<const std::uint8_t> bytes)
{
    // An empty span may hold a null pointer, for which zlib returns its initial value 0 and the
    // running checksum would be lost.
    if (!bytes.empty()) {
        value_ = static_cast<std::uint32_t>(crc32_z(value_, bytes.data(), bytes.size()));
    }
}

void Crc32::AddBytes(std::span<const std::uint8_t> bytes, std::int32_t start, std::int32_t count)
{
    if (count <= 0) {
        return;
    }
    if (start < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > bytes.size()) {
        throw std::out_of_range("CRC range outside the array");
    }
    AddBytes(bytes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

} // namespace club
