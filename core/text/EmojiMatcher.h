#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace club {

// Finds emoji in UTF-8 text: every emoji and emoji sequence of Unicode's emoji data up to version
// 12.0 (single emoji with an optional variation selector, skin-tone, keycap, flag, tag and
// zero-width-joiner sequences). At each position the longest sequence wins. Runs in one pass
// without recursion, whatever the length of the text; invalid UTF-8 matches nothing.
class EmojiMatcher {
 public:
  // The byte length of the emoji sequence starting at `pos`, or 0 when none starts there.
  static std::size_t MatchAt(std::string_view text, std::size_t pos);
  static bool Contains(std::string_view text);
  // The text without its emoji; every other byte is kept as it was.
  static std::string Remove(std::string_view text);
};

}  // namespace club
