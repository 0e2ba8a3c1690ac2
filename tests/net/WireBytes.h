/*
 * Builds protobuf wire bytes from numbers and text. Varint encodes the keys and lengths that Field
 * puts before its content, and Join sets finished fields side by side; since Field returns bytes,
 * its result can be the content of another Field, which nests messages.
 */
#pragma once

// Protobuf wire bytes written by hand, for envelopes no encoder of ours would write.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace club::test {

// Seven bits per byte, lowest first: 300 gives AC 02, and 0 still gives one byte.
inline std::vector<std::uint8_t> Varint(std::uint64_t value) {
  std::vector<std::uint8_t> out;
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
  return out;
}

// A length-delimited field.
inline std::vector<std::uint8_t> Field(std::uint32_t number, const std::vector<std::uint8_t>& bytes) {
  // The low three bits are wire type 2, so field 1 has the key 0x0A.
  std::vector<std::uint8_t> out = Varint(number << 3 | 2);
  const std::vector<std::uint8_t> length = Varint(bytes.size());
  out.insert(out.end(), length.begin(), length.end());
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}
inline std::vector<std::uint8_t> Field(std::uint32_t number, const std::string& text) {
  return Field(number, std::vector<std::uint8_t>(text.begin(), text.end()));
}
inline std::vector<std::uint8_t> Field(std::uint32_t number, const char* text) {
  return Field(number, std::string(text));
}

inline std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace club::test
