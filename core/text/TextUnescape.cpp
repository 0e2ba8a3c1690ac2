#include "core/text/TextUnescape.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/engine/Utf8.h"

namespace ClubFramework {

namespace {

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr std::uint32_t kReplacement = 0xFFFD;
bool IsHighSurrogate(std::uint32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

[[noreturn]] void Malformed(std::string_view text, std::size_t at) {
  // The text may be a whole localised page: the message echoes only its start.
  throw std::invalid_argument("Unrecognized escape sequence at position " + std::to_string(at) + " in \"" +
                              engine::Excerpt(text) + "\"");
}

// The code of `count` hexadecimal digits at `at`; false (nothing consumed) when they are not there.
bool ReadHex(std::string_view text, std::size_t& at, int count, std::uint32_t& code) {
  if (text.size() - std::min(at, text.size()) < static_cast<std::size_t>(count)) return false;
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)])));
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  at += static_cast<std::size_t>(count);
  code = value;
  return true;
}

std::uint32_t HexDigits(std::string_view text, std::size_t& at, int count, std::size_t escapeAt) {
  std::uint32_t code = 0;
  if (!ReadHex(text, at, count, code)) Malformed(text, escapeAt);
  return code;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// "\u" escapes are UTF-16 units: a high surrogate directly followed by an escaped low one is the
// one character beyond the basic plane; a surrogate on its own has no character and shows as U+FFFD.
std::uint32_t UnicodeEscape(std::string_view text, std::size_t& at, std::size_t escapeAt) {
  const std::uint32_t unit = HexDigits(text, at, 4, escapeAt);
  if (IsLowSurrogate(unit)) return kReplacement;
  if (!IsHighSurrogate(unit)) return unit;
  std::size_t next = at + 2;
  std::uint32_t low = 0;
  if (text.substr(at, 2) != "\\u" || !ReadHex(text, next, 4, low) || !IsLowSurrogate(low)) return kReplacement;
  at = next;
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

}  // namespace

std::string UnescapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c != '\\') {
      out += c;
      ++at;
      continue;
    }
    const std::size_t escapeAt = at;
    if (++at >= text.size()) Malformed(text, escapeAt);
    const char e = text[at++];
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'v': out += '\v'; break;
      case 'f': out += '\f'; break;
      case 'r': out += '\r'; break;
      case 'e': out += '\x1b'; break;
      case 'x': AppendUtf8(out, HexDigits(text, at, 2, escapeAt)); break;
      case 'u': AppendUtf8(out, UnicodeEscape(text, at, escapeAt)); break;
      case 'c': {
        if (at >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at]))) Malformed(text, escapeAt);
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at++])) - '@');
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          std::uint32_t code = static_cast<std::uint32_t>(e - '0');
          for (int i = 0; i < 2 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++i, ++at) {
            code = code * 8 + static_cast<std::uint32_t>(text[at] - '0');
          }
          AppendUtf8(out, code);
        } else if (!IsWordChar(e)) {
          out += e;
        } else {
          Malformed(text, escapeAt);
        }
    }
  }
  return out;
}

std::int32_t Utf16Length(std::string_view text) {
  std::int32_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace ClubFramework
