#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ClubFramework {

// The regular-expression unescape of label texts: "\n", "\t", "\x41", "\u00e9", octal up to "\777"
// (U+01FF), "\cA" and a backslash before any other non-word character become the characters
// (UTF-8). "\u" escapes are UTF-16 units: an escaped surrogate pair is its one character, a lone
// surrogate U+FFFD. Throws std::invalid_argument for any other escape (its message quoting a bounded
// excerpt of the text), leaving nothing half converted.
std::string UnescapeText(std::string_view text);

// Length of a UTF-8 text in UTF-16 code units (characters outside the basic plane count 2).
std::int32_t Utf16Length(std::string_view text);

}  // namespace ClubFramework
