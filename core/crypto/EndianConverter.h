#pragma once

#include <cstdint>
#include <span>

namespace club {

enum class ByteOrder { LittleEndian = 0, BigEndian = 1 };

// Assembles integers from bytes in one byte order; the socket readers take a frame's 4-byte
// length through Little. The two instances hold no state and may be used from any thread.
class EndianConverter {
public:
    static const EndianConverter& Little;
    static const EndianConverter& Big;

    virtual ~EndianConverter() = default;

    virtual bool IsLittleEndian() const = 0;
    virtual ByteOrder Endianness() const = 0;
    // Writes the low `count` bytes of value into buffer from index, in this byte order.
    virtual void CopyBytes(std::uint64_t value, int count, std::span<std::uint8_t> buffer, int index) const = 0;
    // Assembles `count` bytes from startIndex into a value, in this byte order.
    virtual std::uint64_t FromBytes(std::span<const std::uint8_t> buffer, int startIndex, int count) const = 0;

    // The 4 bytes from startIndex as a signed integer. Throws std::out_of_range when startIndex is
    // below 0 or above size - 4.
    std::int32_t ToInt32(std::span<const std::uint8_t> value, int startIndex) const;

protected:
    EndianConverter() = default;
};

class LittleEndianConverter final : public EndianConverter {
public:
    bool IsLittleEndian() const override { return true; }
    ByteOrder Endianness() const override { return ByteOrder::LittleEndian; }
    void CopyBytes(std::uint64_t value, int count, std::span<std::uint8_t> buffer, int index) const override;
    std::uint64_t FromBytes(std::span<const std::uint8_t> buffer, int startIndex, int count) const override;
};

class BigEndianConverter final : public EndianConverter {
public:
    bool IsLittleEndian() const override { return false; }
    ByteOrder Endianness() const override { return ByteOrder::BigEndian; }
    void CopyBytes(std::uint64_t value, int count, std::span<std::uint8_t> buffer, int index) const override;
    std::uint64_t FromBytes(std::span<const std::uint8_t> buffer, int startIndex, int count) const override;
};

} // namespace club
