#pragma once
// The emoji sequence table, generated at build time from the Unicode emoji data (version 12.0 and
// earlier). Sequences are grouped by their first code point, the longest of a group first.

#include <cstddef>
#include <cstdint>
#include <span>

namespace club::emoji_table {

struct Sequence {
  std::uint32_t offset;  // into CodePoints()
  std::uint8_t length;
};

struct Lead {
  char32_t codePoint;
  std::uint16_t first;  // into Sequences()
  std::uint16_t count;
};

std::span<const char32_t> CodePoints();
std::span<const Sequence> Sequences();
// Ascending by code point.
std::span<const Lead> Leads();
std::size_t LongestSequence();

}  // namespace club::emoji_table
