#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>

namespace club {

// The stream ended before a whole value could be read.
class EndOfDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian integers from the packed configuration files. Each read advances the stream; a
// stream that ends early throws EndOfDataError, a failing stream std::ios_base::failure.
class ConfigStreamReader {
public:
    static std::uint16_t ReadUInt16(std::istream& stream);
    static std::int32_t ReadInt32(std::istream& stream);
    static std::uint32_t ReadUInt32(std::istream& stream);
};

} // namespace club
