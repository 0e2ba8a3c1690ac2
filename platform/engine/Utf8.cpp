/*
 * Converts text between UTF-8 and UTF-16, trims blanks and shortens values for error texts. One
 * decoder serves both the UTF-8 conversion and the trimming; it reports a malformed byte as U+FFFD
 * with length 1, so their loops move forward on bad input too and need no error path. The
 * functions keep no state between calls.
 */
#include "platform/engine/Utf8.h"

namespace engine {

// The caller must pass i < text.size(): the first byte is read without a check.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // Preset, so that the early returns after the ASCII case report a malformed byte without setting
  // it again.
  codePoint = 0xFFFD;
  std::size_t length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return 1;
  }
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    // Just the lead byte is used up, so the byte that broke the sequence is decoded afresh: C3 41
    // gives U+FFFD, then 'A'.
    if ((b & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value allowed, indexed by length; entries 0 and 1 are fillers. C0 80 decodes to 0,
  // below 0x80, and is refused as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
  codePoint = cp;
  return length;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    i += DecodeUtf8(text, i, cp);
    if (cp > 0xFFFF) {
      // U+1F600 less 0x10000 is 0xF600: its high bits 0x3D give D83D, its low ten bits 0x200 give
      // DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool IsWhiteSpace(char32_t codePoint) noexcept {
  switch (codePoint) {
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return (codePoint >= 0x09 && codePoint <= 0x0D) || (codePoint >= 0x2000 && codePoint <= 0x200A);
  }
}

std::string_view TrimWhiteSpace(std::string_view text) {
  // Start values that mean "no visible character yet": an empty or all-blank text leaves begin >=
  // end and yields an empty view.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, i, codePoint);
    if (!IsWhiteSpace(codePoint)) {
      if (begin == text.size()) begin = i;
      end = i + length;
    }
    i += length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

std::string Excerpt(std::string_view text) {
  std::size_t cut = text.size();
  if (cut > kExcerptLimit) {
    cut = kExcerptLimit;
    // Back over continuation bytes, so that no character is cut in half.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string excerpt;
  // Room for the suffix: 5 characters, up to 20 digits and 7 more.
  excerpt.reserve(cut + 32);
  for (const char c : text.substr(0, cut)) {
    if (c == '\0') {
      excerpt += "\\0";
    } else {
      excerpt += c;
    }
  }
  if (cut < text.size()) excerpt.append("... (").append(std::to_string(text.size())).append(" bytes)");
  return excerpt;
}

}  // namespace engine
