#pragma once

#include <cstdint>
#include <cstring>

// Wire-format primitives shared by decode, encode and the buffer and slice modules.
namespace luapb::wire {

constexpr std::uint64_t kMaxFieldNumber = (1u << 29) - 1;

inline std::uint64_t ZigZag64(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
inline std::int64_t UnZigZag64(std::uint64_t v) {
  return static_cast<std::int64_t>((v >> 1) ^ (~(v & 1) + 1));
}
inline std::uint32_t ZigZag32(std::int32_t v) {
  return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}
inline std::int32_t UnZigZag32(std::uint32_t v) {
  return static_cast<std::int32_t>((v >> 1) ^ (~(v & 1) + 1));
}

inline std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
inline float FloatFromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline std::uint64_t DoubleBits(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
inline double DoubleFromBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Reads a varint of at most 10 bytes from [p, end); null when it runs past end or is longer.
inline const std::uint8_t* ReadVarint(const std::uint8_t* p, const std::uint8_t* end, std::uint64_t& out) {
  if (p < end && *p < 0x80) {
    out = *p;
    return p + 1;
  }
  std::uint64_t result = 0;
  for (unsigned shift = 0; shift < 64; shift += 7) {
    if (p == end) return nullptr;
    const std::uint8_t byte = *p++;
    result |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      out = result;
      return p;
    }
  }
  return nullptr;
}

// After ReadVarint failed at p: true when the data ended, false when the varint is too long.
inline bool VarintTruncated(const std::uint8_t* p, const std::uint8_t* end) {
  for (int i = 0; i < 10; ++i, ++p)
    if (p == end)
      return true;
    else if ((*p & 0x80) == 0)
      return false;
  return false;
}

inline std::uint32_t ReadFixed32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint64_t ReadFixed64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(ReadFixed32(p)) | static_cast<std::uint64_t>(ReadFixed32(p + 4)) << 32;
}

}  // namespace luapb::wire
