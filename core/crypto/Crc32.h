#pragma once

#include <cstdint>
#include <span>

namespace club {

// Running CRC-32 (the reflected IEEE 802.3 one of zlib and ZIP): updates over the pieces of a byte
// sequence give the value of one update over the whole. One object per checksum, one thread at a time.
class Crc32 {
public:
    void AddBytes(std::span<const std::uint8_t> bytes);
    // count bytes from start; a count of 0 or less changes nothing. Throws std::out_of_range (and
    // leaves the value as it was) when the range leaves the array.
    void AddBytes(std::span<const std::uint8_t> bytes, std::int32_t start, std::int32_t count);

    std::uint32_t Value() const { return value_; }
    void Reset() { value_ = 0; }

private:
    std::uint32_t value_ = 0;
};

} // namespace club
