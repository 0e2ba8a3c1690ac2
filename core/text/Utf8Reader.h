#pragma once

#include <cstddef>
#include <string_view>

namespace club {

// Reads UTF-8 one code point at a time. A byte that does not start a well-formed sequence (a stray
// continuation byte, a truncated or overlong sequence, a surrogate, a value beyond U+10FFFF) reads
// as U+FFFD and uses up that one byte.
class Utf8Reader {
 public:
  static constexpr char32_t Replacement = 0xFFFD;

  // The code point at `pos`, advancing `pos` past it. `pos` must be below the text's size.
  static char32_t Next(std::string_view text, std::size_t& pos) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
      ++pos;
      return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
      least = 0x10000;
    } else {
      ++pos;
      return Replacement;
    }
    if (text.size() - pos < length) {
      ++pos;
      return Replacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned char next = byte(pos + i);
      if ((next & 0xC0) != 0x80) {
        ++pos;
        return Replacement;
      }
      value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      ++pos;
      return Replacement;
    }
    pos += length;
    return value;
  }
};

}  // namespace club
