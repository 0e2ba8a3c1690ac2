#include "core/text/TextUnescape.h"

#include <cctype>
#include <stdexcept>

namespace ClubFramework {

namespace {

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

[[noreturn]] void Malformed(std::string_view text, std::size_t at) {
  throw std::invalid_argument("Unrecognized escape sequence at position " + std::to_string(at) + " in \"" +
                              std::string(text) + "\"");
}

std::uint32_t HexDigits(std::string_view text, std::size_t& at, int count, std::size_t escapeAt) {
  std::uint32_t code = 0;
  for (int i = 0; i < count; ++i, ++at) {
    if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) Malformed(text, escapeAt);
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    code = code * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  return code;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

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
      case 'u': AppendUtf8(out, HexDigits(text, at, 4, escapeAt)); break;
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
          AppendUtf8(out, code & 0xFF);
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
