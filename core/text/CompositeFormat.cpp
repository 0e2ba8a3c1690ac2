/*
 * Turns format strings with numbered items into text. Format walks the string once, picks the
 * value for each item and pads the result; numbers go on to FormatNumber, which chooses between a
 * one-letter standard format and a custom pattern. Both routes do their rounding on Decimal, a
 * string of decimal digits with an exponent, so no binary arithmetic disturbs the digits.
 * Malformed input leaves through Refuse as an exception, so a caller gets either the whole text or
 * none.
 */
#include "core/text/CompositeFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "core/text/ExactDoubleFormatter.h"

namespace club {

namespace {

// FormatNumber enforces this limit by the length of the format (a letter and up to three digits),
// so the constant and that check have to change together.
constexpr int kMaxPrecision = 999;
// This limit and the next are exclusive: 999999 is the largest number accepted. They also keep the
// digit-by-digit sum in readNumber far from overflowing a long.
constexpr long kMaxIndex = 1000000;
constexpr long kMaxWidth = 1000000;

[[noreturn]] void Refuse(const std::string& reason) {
  throw std::invalid_argument("Input string was not in a correct format. " + reason);
}

// A non-negative number as decimal digits: value = 0.d1d2d3... * 10^exponent, no leading or
// trailing zeros in `digits` (zero has none).
struct Decimal {
  std::string digits;
  // Where the decimal point sits, counted from the first digit: 123.45 is "12345" with 3, 0.0625
  // is "625" with -1.
  int exponent = 0;

  bool IsZero() const { return digits.empty(); }

  // Expects a non-negative number, since a sign would end up among the digits. 0.0625 is joined to
  // "00625" with exponent 1, and Trim then drops two zeros, leaving "625" and -1.
  static Decimal Exact(double magnitude) {
    const std::string text = ExactDoubleFormatter::Format(magnitude);
    const std::size_t point = text.find('.');
    Decimal d;
    d.digits = point == std::string::npos ? text : text.substr(0, point) + text.substr(point + 1);
    d.exponent = static_cast<int>(point == std::string::npos ? text.size() : point);
    d.Trim();
    return d;
  }

  // The shortest digits that read back as the same double.
  static Decimal Shortest(double magnitude) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    if (error != std::errc()) Refuse("number out of range");
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    Decimal d;
    for (std::size_t i = 0; i < e; ++i) {
      if (text[i] != '.') d.digits += text[i];
    }
    // Scientific text has one digit before the point while Decimal has none, hence the extra 1:
    // 125 is written as 1.25e+02 and becomes "125" with exponent 3.
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    d.Trim();
    return d;
  }

  // Keeps the first `keep` digits, rounding half away from zero.
  void RoundTo(long keep) {
    if (keep >= static_cast<long>(digits.size())) return;
    // The first dropped place lies before the first digit and is therefore a 0, so the number
    // rounds to zero. A `keep` of 0 is different and goes on: 0.5 can still round up to 1.
    if (keep < 0) {
      digits.clear();
      return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // The carry ran through all kept digits, or none were kept. 9.96875 kept to two digits turns
      // "99" into "00", then "100" with exponent 2, which Trim shortens to "1", that is 10.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      } else {
        ++digits[i - 1];
      }
    }
    Trim();
  }

  void Trim() {
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    // Each leading zero removed moves the point one place, so the exponent drops with it and the
    // value stays the same. Trailing zeros carry no value and need no such step.
    exponent -= static_cast<int>(lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) exponent = 0;
  }

  // Positions outside the stored digits read as 0. This is what fills in the zeros of 500, stored
  // as "5" with exponent 3, and those right after the point in 0.0625.
  char DigitAt(long position) const {
    return position >= 0 && position < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(position)]
                                                                          : '0';
  }
  // Empty for numbers below 1. Fixed and General then put a "0" in its place, while Custom lets
  // the pattern decide.
  std::string IntegerDigits() const {
    std::string text;
    for (long i = 0; i < exponent; ++i) text += DigitAt(i);
    return text;
  }
  std::string FractionDigits(int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) text += DigitAt(exponent + i);
    return text;
  }
};

// A comma goes before a digit when the digits left, itself included, are a multiple of three: in
// 1234567 before the 2 and the 5.
std::string Grouped(const std::string& integer) {
  std::string text;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) text += ',';
    text += integer[i];
  }
  return text;
}

// `scale` moves the decimal point right (2 for percentages) without a rounding multiplication.
std::string Fixed(double magnitude, int decimals, bool group, int scale = 0) {
  Decimal d = Decimal::Exact(magnitude);
  // Shifting before rounding makes `decimals` count from the moved point: 0.125 with scale 2 and
  // no decimals becomes 12.5 and then 13. Zero is left out because an exponent of 2 would make it
  // print as "00".
  if (!d.IsZero()) d.exponent += scale;
  d.RoundTo(static_cast<long>(d.exponent) + decimals);
  std::string integer = d.IntegerDigits();
  if (integer.empty()) integer = "0";
  std::string text = group ? Grouped(integer) : integer;
  if (decimals > 0) text += "." + d.FractionDigits(decimals);
  return text;
}

std::string Exponent(int exponent, int minDigits, bool alwaysSign, char letter) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  std::string sign = exponent < 0 ? "-" : (alwaysSign ? "+" : "");
  return std::string(1, letter) + sign + digits;
}

std::string Scientific(double magnitude, int decimals, char letter) {
  Decimal d = Decimal::Exact(magnitude);
  // One digit stands before the point, so decimals + 1 digits are kept. The exponent is read only
  // afterwards because a carry can raise it: 9.99609375 with two decimals becomes 1.00E+001.
  d.RoundTo(static_cast<long>(decimals) + 1);
  const int exponent = d.IsZero() ? 0 : d.exponent - 1;
  std::string text(1, d.DigitAt(0));
  if (decimals > 0) {
    text += '.';
    for (int i = 1; i <= decimals; ++i) text += d.DigitAt(i);
  }
  return text + Exponent(exponent, 3, true, letter);
}

// General form of digits already rounded: fixed for exponents above -5 and below `limit`, else
// scientific with at least two exponent digits.
std::string General(const Decimal& d, int limit, char letter) {
  // Zero has no digits, so digits[0] further down would have nothing to read.
  if (d.IsZero()) return "0";
  const int exponent = d.exponent - 1;
  if (exponent > -5 && exponent < limit) {
    std::string integer = d.IntegerDigits();
    if (integer.empty()) integer = "0";
    // Stored digits that lie after the point: 123.45 has 5 - 3 = 2, and 1500, stored as "15" with
    // exponent 4, has -2 and so prints no fraction.
    const int decimals = static_cast<int>(d.digits.size()) - d.exponent;
    return decimals > 0 ? integer + "." + d.FractionDigits(decimals) : integer;
  }
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  return text + Exponent(exponent, 2, true, letter);
}

bool IsIntegral(double value) { return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.3e18; }

std::string Hex(double value, int minDigits, bool upper) {
  if (!IsIntegral(value)) Refuse("format X needs an integral number");
  const auto integer = static_cast<std::int64_t>(value);
  // Negative numbers show their two's complement, in 32 bits when they fit.
  const std::uint64_t bits = integer < 0 && integer >= INT32_MIN
                                 ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(integer))
                                 : static_cast<std::uint64_t>(integer);
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
  std::string text(buffer, result.ptr);
  if (upper) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (static_cast<int>(text.size()) < minDigits) text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
  return text;
}

// A negative `precision` means that none was given, and each kind then takes its own default. The
// magnitude is formatted without its sign, which is put back in front. The case of `kind` matters
// for E, G and R, where it sets the exponent letter, and for X, where it sets the case of the
// digits.
std::string Standard(double value, char kind, int precision) {
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  const std::string minus = negative ? "-" : "";
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(kind)));
  const bool hasPrecision = precision >= 0;
  switch (upper) {
    case 'C': {
      const std::string text = "\xC2\xA4" + Fixed(magnitude, hasPrecision ? precision : 2, true);
      // Brackets stand for the minus, but only when a non-zero digit survives rounding: -1.5 is
      // bracketed, -0.001 with two decimals is not.
      return negative && text.find_first_of("123456789") != std::string::npos ? "(" + text + ")" : text;
    }
    case 'D': {
      if (!IsIntegral(value)) Refuse("format D needs an integral number");
      std::string digits = Fixed(magnitude, 0, false);
      // The sign does not count towards the width: -5 under D3 gives -005.
      if (hasPrecision && static_cast<int>(digits.size()) < precision) {
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
      }
      return minus + digits;
    }
    case 'E': return minus + Scientific(magnitude, hasPrecision ? precision : 6, kind);
    case 'F': return minus + Fixed(magnitude, hasPrecision ? precision : 2, false);
    case 'N': return minus + Fixed(magnitude, hasPrecision ? precision : 2, true);
    case 'P': return minus + Fixed(magnitude, hasPrecision ? precision : 2, true, 2) + " %";
    case 'G': {
      if (!hasPrecision || precision == 0) return minus + General(Decimal::Shortest(magnitude), 15, kind == 'g' ? 'e' : 'E');
      // The precision counts significant digits and is also the limit for fixed notation: 1234.5
      // under G3 is cut to 1.23 and, with exponent 3, printed as 1.23E+03.
      Decimal d = Decimal::Exact(magnitude);
      d.RoundTo(precision);
      return minus + General(d, precision, kind == 'g' ? 'e' : 'E');
    }
    case 'R': return minus + General(Decimal::Shortest(magnitude), 15, kind == 'r' ? 'e' : 'E');
    case 'X': return Hex(value, hasPrecision ? precision : 0, kind == 'X');
    default: Refuse(std::string("unknown number format '") + kind + "'");
  }
}

// A custom pattern: one section, digit placeholders 0 and #, one '.', ',' between integer
// placeholders for groups, '%' for hundredths, literals quoted, escaped or plain.
std::string Custom(double value, const std::string& pattern, bool withSign) {
  struct Token {
    enum Kind { Zero, Hash, Point, Literal } kind;
    std::string text;
  };
  std::vector<Token> tokens;
  bool group = false;
  bool percent = false;
  bool seenPoint = false;
  bool seenPlaceholder = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '0' || c == '#') {
      tokens.push_back({c == '0' ? Token::Zero : Token::Hash, {}});
      seenPlaceholder = true;
    } else if (c == '.') {
      // Later points are dropped, so "0.0.0" acts like "0.00".
      if (!seenPoint) tokens.push_back({Token::Point, {}});
      seenPoint = true;
    } else if (c == ',') {
      // A comma prints nothing itself. After a placeholder and before the point it turns grouping
      // on; elsewhere it is ignored.
      if (seenPlaceholder && !seenPoint) group = true;
    } else if (c == '%') {
      // The flag scales the number once, however many percent signs are printed. A quoted or
      // escaped one is plain text and does not scale.
      percent = true;
      tokens.push_back({Token::Literal, "%"});
    } else if (c == '\'' || c == '"') {
      const std::size_t close = pattern.find(c, i + 1);
      if (close == std::string::npos) Refuse("unclosed quote in number format");
      tokens.push_back({Token::Literal, pattern.substr(i + 1, close - i - 1)});
      // The loop's own increment then steps past the closing quote. A backslash inside quotes is
      // ordinary text, as it is in Sections.
      i = close;
    } else if (c == '\\') {
      if (i + 1 >= pattern.size()) Refuse("number format ends in an escape");
      tokens.push_back({Token::Literal, std::string(1, pattern[++i])});
    } else if ((c == 'E' || c == 'e') && i + 1 < pattern.size() &&
               (pattern[i + 1] == '0' || pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
      Refuse("exponents in custom number formats are not supported");
    } else {
      tokens.push_back({Token::Literal, std::string(1, c)});
    }
  }
  // Integer digits shown at least: the slots from the first '0' to the point; fraction digits
  // shown at least: the slots up to the last '0'.
  int integerSlots = 0;
  int firstZero = -1;
  int fractionSlots = 0;
  int minFraction = 0;
  bool inFraction = false;
  for (const Token& token : tokens) {
    if (token.kind == Token::Point) inFraction = true;
    if (token.kind != Token::Zero && token.kind != Token::Hash) continue;
    if (inFraction) {
      ++fractionSlots;
      if (token.kind == Token::Zero) minFraction = fractionSlots;
    } else {
      if (token.kind == Token::Zero && firstZero < 0) firstZero = integerSlots;
      ++integerSlots;
    }
  }
  // In "#0#" the first '0' is slot 1 of 3, so at least two digits are shown and 5 prints as 05.
  const int minInteger = firstZero < 0 ? 0 : integerSlots - firstZero;
  Decimal d = Decimal::Exact(std::fabs(value));
  if (percent && !d.IsZero()) d.exponent += 2;
  d.RoundTo(static_cast<long>(d.exponent) + fractionSlots);
  std::string integer = d.IntegerDigits();
  if (static_cast<int>(integer.size()) < minInteger) integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
  // One digit is taken for each slot, then zeros beyond the last '0' placeholder are dropped: 1.5
  // under "0.0#" gives "50" and then "5".
  std::string fraction = d.FractionDigits(fractionSlots);
  while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();

  // Tested after rounding, so -0.001 under "0.00" prints 0.00 without a minus.
  std::string text = withSign && value < 0 && !d.IsZero() ? "-" : "";
  const int total = static_cast<int>(integer.size());
  int slot = 0;
  std::size_t fractionAt = 0;
  inFraction = false;
  auto emitDigit = [&](int position) {  // position counted from the right, 0 = units
    text += integer[static_cast<std::size_t>(total - 1 - position)];
    // Counting from the units puts the comma right after the digit, so groups stay correct when
    // literals stand between the placeholders.
    if (group && position > 0 && position % 3 == 0) text += ',';
  };
  for (const Token& token : tokens) {
    switch (token.kind) {
      case Token::Literal: text += token.text; break;
      case Token::Point:
        inFraction = true;
        // The point is printed only when fraction digits remain: 3 under "0.##" gives 3.
        if (!fraction.empty()) text += '.';
        break;
      case Token::Zero:
      case Token::Hash:
        if (inFraction) {
          if (fractionAt < fraction.size()) text += fraction[fractionAt];
          ++fractionAt;
          break;
        }
        {
          const int position = integerSlots - 1 - slot;
          // The first slot also takes the digits the pattern has no room for, so none of them are
          // lost: 12345 under "00-00" prints 123-45. A slot to the left of the number's first
          // digit prints nothing.
          if (slot == 0) {
            for (int p = total - 1; p > position; --p) emitDigit(p);
          }
          if (position < total) emitDigit(position);
          ++slot;
        }
        break;
    }
  }
  return text;
}

// Splits at each ';' outside quotes and escapes. Quotes and backslashes are copied unchanged
// because Custom reads them again, and it is also Custom that refuses an unclosed quote or a
// trailing backslash. There is at least one section, even for an empty pattern.
std::vector<std::string> Sections(std::string_view pattern) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      sections.back() += c;
      sections.back() += pattern[++i];
      continue;
    } else if (c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

std::string ValueText(const CompositeFormat::Value& value, std::string_view format) {
  if (std::holds_alternative<std::monostate>(value)) return {};
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return CompositeFormat::FormatNumber(std::get<double>(value), format);
}

}  // namespace

// NaN and the infinities have to be answered first, as Decimal has no digits for them.
std::string CompositeFormat::FormatNumber(double value, std::string_view format) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (format.empty()) return Standard(value, 'G', -1);
  // A letter followed by nothing but digits is a standard format, so "F2" and a lone "k" go to
  // Standard, where the latter is refused, while "kg" is a custom pattern of literals.
  const bool standard = std::isalpha(static_cast<unsigned char>(format[0])) != 0 &&
                        format.find_first_not_of("0123456789", 1) == std::string_view::npos;
  if (standard) {
    int precision = -1;
    if (format.size() > 1) {
      if (format.size() > 4) Refuse("precision above " + std::to_string(kMaxPrecision));
      precision = std::atoi(std::string(format.substr(1)).c_str());
    }
    return Standard(value, format[0], precision);
  }
  const std::vector<std::string> sections = Sections(format);
  if (sections.size() > 3) Refuse("more than three sections in number format");
  // An empty second or third section falls back to the first, which keeps the minus. Under
  // "0.0;(0.0)" the value -1.25 prints (1.3). The third section needs a value of exactly 0, not
  // one that merely rounds to it.
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) return Custom(value, sections[1], false);
  if (value == 0 && sections.size() == 3 && !sections[2].empty()) return Custom(value, sections[2], false);
  return Custom(value, sections[0], true);
}

std::string CompositeFormat::Format(std::string_view format, const std::vector<Value>& values) {
  std::string out;
  std::size_t i = 0;
  const std::size_t n = format.size();
  auto at = [&](std::size_t position) { return " at position " + std::to_string(position); };
  // Reads at the shared cursor `i` and leaves it after the last digit. No spaces are skipped
  // beforehand, so "{ 0}" is refused as a missing index.
  auto readNumber = [&](long limit, const char* what) {
    const std::size_t start = i;
    long number = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(format[i])) != 0) {
      number = number * 10 + (format[i] - '0');
      if (number >= limit) Refuse(std::string(what) + " too large" + at(start));
      ++i;
    }
    if (i == start) Refuse(std::string("missing ") + what + at(start));
    return number;
  };
  auto skipSpaces = [&] {
    while (i < n && format[i] == ' ') ++i;
  };
  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Refuse("unmatched '}'" + at(i));
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const std::size_t itemStart = i;
    ++i;
    const long index = readNumber(kMaxIndex, "index");
    skipSpaces();
    long width = 0;
    bool left = false;
    if (i < n && format[i] == ',') {
      ++i;
      skipSpaces();
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      width = readNumber(kMaxWidth, "alignment");
      skipSpaces();
    }
    std::string itemFormat;
    if (i < n && format[i] == ':') {
      ++i;
      // The first '}' ends the item, even within quotes, so a format cannot contain one; an
      // opening brace is written doubled.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') {
          if (i + 1 < n && format[i + 1] == '{') {
            itemFormat += '{';
            i += 2;
            continue;
          }
          Refuse("'{' inside a format" + at(i));
        }
        itemFormat += format[i++];
      }
    }
    if (i >= n || format[i] != '}') Refuse("unclosed '{'" + at(itemStart));
    ++i;
    // Checked after the whole item has been read, so a malformed item is reported as such before
    // its index is looked at.
    if (index >= static_cast<long>(values.size())) {
      Refuse("index " + std::to_string(index) + " but " + std::to_string(values.size()) + " value(s)" + at(itemStart));
    }
    std::string text = ValueText(values[static_cast<std::size_t>(index)], itemFormat);
    // Alignment counts characters, not bytes.
    std::size_t length = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // as one.
    for (const char byte : text) {
      if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++length;
    }
    // Longer text is not cut. "ab" with alignment 5 gets three spaces in front, with -5 three
    // behind.
    if (static_cast<long>(length) < width) {
      const std::string pad(static_cast<std::size_t>(width) - length, ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace club
