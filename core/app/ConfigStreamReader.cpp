#include "core/app/ConfigStreamReader.h"

#include <string>

namespace club {

namespace {

// Reads exactly `size` bytes into a local buffer (no shared scratch: readers may run on several threads).
std::uint32_t ReadLittleEndian(std::istream& stream, std::streamsize size)
{
    unsigned char bytes[4] = {};
    try {
        stream.read(reinterpret_cast<char*>(bytes), size);
    } catch (const std::ios_base::failure&) {
        // A stream set to throw on eof/fail still reports a short read as the end of the data.
        if (stream.bad()) {
            throw;
        }
    }
    const std::streamsize got = stream.gcount();
    if (got != size) {
        if (stream.bad()) {
            throw std::ios_base::failure("configuration stream read failed");
        }
        throw EndOfDataError("end of data: wanted " + std::to_string(size) + " bytes, got " + std::to_string(got));
    }
    std::uint32_t value = 0;
    for (std::streamsize i = size; i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

} // namespace

std::uint16_t ConfigStreamReader::ReadUInt16(std::istream& stream)
{
    return static_cast<std::uint16_t>(ReadLittleEndian(stream, 2));
}

std::int32_t ConfigStreamReader::ReadInt32(std::istream& stream)
{
    return static_cast<std::int32_t>(ReadLittleEndian(stream, 4));
}

std::uint32_t ConfigStreamReader::ReadUInt32(std::istream& stream)
{
    return ReadLittleEndian(stream, 4);
}

} // namespace club
