#include "net/socket/MemStreamBase.h"

namespace club {

// The base forms of the array and nested-stream operations do nothing; the byte stream gives the
// real ones.
void MemStreamBase::SerialUInt32Array(std::vector<std::uint32_t>&) {}
void MemStreamBase::SerialUnicode(std::u16string&) {}
void MemStreamBase::SerialInt32Array(std::vector<std::int32_t>&) {}
void MemStreamBase::SerialBoolArray(std::vector<bool>&) {}
void MemStreamBase::SerialStream(MemStreamBase&) {}

void MemStreamBase::SerialByteArray(std::span<std::uint8_t> bytes, int offset, int& count) {
  std::uint32_t n = static_cast<std::uint32_t>(count);
  SerialUInt32(n);
  if (n > static_cast<std::uint32_t>(INT32_MAX)) {
    throw StreamError("byte array count " + std::to_string(n) + " is out of range");
  }
  count = static_cast<int>(n);
  SerialBytes(bytes, offset, count);
}

}  // namespace club
