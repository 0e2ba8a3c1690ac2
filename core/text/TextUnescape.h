#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ClubFramework {

// The regular-expression unescape of label texts: "\n", "\t", "\x41", "\u00e9", octal, "\cA" and a
// backslash before any other non-word character become the characters (UTF-8). Throws
// std::invalid_argument for any other escape, leaving nothing half converted.
std::string UnescapeText(std::string_view text);

// Length of a UTF-8 text in UTF-16 code units (characters outside the basic plane count 2).
std::int32_t Utf16Length(std::string_view text);

}  // namespace ClubFramework
