/*
 * Turns integers into bytes and back in a fixed byte order. Both converters check the range first
 * and then move one byte per step; they differ only in which end of the range holds the low byte.
 * ToInt32 builds on the virtual FromBytes, so its order is that of the instance it is called on.
 */
#include "core/crypto/EndianConverter.h"

#include <stdexcept>

namespace club {

namespace {

const LittleEndianConverter LittleInstance;
const BigEndianConverter BigInstance;

// A count above 8 would not fit the 64-bit value and would shift it by its full width. The sum is
// taken as size_t, so a large index cannot overflow int. A count of 0 passes: nothing is written,
// or 0 is read.
void CheckRange(std::size_t size, int index, int count)
{
    if (index < 0 || count < 0 || count > 8 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > size) {
        throw std::out_of_range("byte range outside the array");
    }
}

} // namespace

const EndianConverter& EndianConverter::Little = LittleInstance;
const EndianConverter& EndianConverter::Big = BigInstance;

std::int32_t EndianConverter::ToInt32(std::span<const std::uint8_t> value, int startIndex) const
{
    // Signed arithmetic: with 3 bytes the bound is -1, where an unsigned size would wrap to a huge
    // one.
    if (startIndex < 0 || static_cast<long long>(startIndex) > static_cast<long long>(value.size()) - 4) {
        throw std::out_of_range("startIndex");
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(FromBytes(value, startIndex, 4)));
}

void LittleEndianConverter::CopyBytes(std::uint64_t value, int count, std::span<std::uint8_t> buffer, int index) const
{
    CheckRange(buffer.size(), index, count);
    for (int i = 0; i < count; ++i) {
        // For value 0x0102 and count 2 this writes 02, then 01.
        buffer[static_cast<std::size_t>(index + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t LittleEndianConverter::FromBytes(std::span<const std::uint8_t> buffer, int startIndex, int count) const
{
    CheckRange(buffer.size(), startIndex, count);
    std::uint64_t result = 0;
    // Starts at the last byte, the highest one: 02 01 gives 0x01, then 0x0102.
    for (int i = count - 1; i >= 0; --i) {
        result = (result << 8) | buffer[static_cast<std::size_t>(startIndex + i)];
    }
    return result;
}

void BigEndianConverter::CopyBytes(std::uint64_t value, int count, std::span<std::uint8_t> buffer, int index) const
{
    CheckRange(buffer.size(), index, count);
    for (int i = 0; i < count; ++i) {
        buffer[static_cast<std::size_t>(index + count - 1 - i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t BigEndianConverter::FromBytes(std::span<const std::uint8_t> buffer, int startIndex, int count) const
{
    CheckRange(buffer.size(), startIndex, count);
    std::uint64_t result = 0;
    for (int i = 0; i < count; ++i) {
        result = (result << 8) | buffer[static_cast<std::size_t>(startIndex + i)];
    }
    return result;
}

} // namespace club
