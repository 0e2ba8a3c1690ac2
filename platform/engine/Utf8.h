#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point at byte i of a UTF-8 text and the bytes it takes. A malformed sequence (a bad
// lead or continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut end) is
// one byte standing for U+FFFD, which is how texts show such bytes.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint);
// UTF-16 units of a UTF-8 text (malformed bytes as U+FFFD) and back (unpaired surrogates as U+FFFD).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view units);
// The blanks of the Unicode White_Space property (ASCII blanks, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000), and a UTF-8 text without those at either end.
bool IsWhiteSpace(char32_t codePoint) noexcept;
std::string_view TrimWhiteSpace(std::string_view text);

// A value echoed in an error text: whole up to kExcerptLimit bytes, else its start (cut at a
// character boundary) and "... (N bytes)", so that a 1 MiB key or path does not make a 1 MiB text.
// A zero byte shows as "\0": an error text crosses as a C string, which would end there.
inline constexpr std::size_t kExcerptLimit = 200;
std::string Excerpt(std::string_view text);

}  // namespace engine
