/*
 * Converts numbers and booleans to and from text with to_chars and from_chars, which ignore the
 * locale, so a decimal point stays a point on every machine. The formatters share one template and
 * differ only in how they spell infinity. The parsers return nothing unless the whole text is a
 * value that fits the type.
 */
#include "config/records/RecordValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace club::record_values {
namespace {

// NaN and infinity are handled first because to_chars has its own spellings for them. The sign of
// a NaN is dropped.
template <typename T>
std::string FormatFixed(T value, std::string_view nan, std::string_view inf) {
  if (std::isnan(value)) return std::string(nan);
  if (std::isinf(value)) return value < 0 ? "-" + std::string(inf) : std::string(inf);
  char buffer[400];  // fixed notation of the largest double needs 310 digits
  // With no precision given, to_chars writes the fewest digits that read back to the same value.
  // The longest results come from tiny numbers: 5e-324 becomes "0.", 323 zeros and a 5, 326
  // characters in all, which fits the buffer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars accepts neither blanks nor a leading '+', so both are removed first. It stops at the
// first character it cannot use, hence the test of the end pointer: "12x" gives nothing. For an
// int32, "2147483648" is out of range and gives nothing too.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text) {
  text = Trim(text);
  if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
  if (text == "INF" || text == "Infinity") return std::numeric_limits<T>::infinity();
  if (text == "-INF" || text == "-Infinity") return -std::numeric_limits<T>::infinity();
  // from_chars would read "nan" and "inf" in any case; only the spellings above are XML.
  for (char c : text) {
    if (c == 'n' || c == 'N' || c == 'i' || c == 'I') return std::nullopt;
  }
  return ParseWhole<T>(text);
}

}  // namespace

std::string FormatFloat(float value) { return FormatFixed(value, "NaN", "Infinity"); }
std::string FormatDouble(double value) { return FormatFixed(value, "NaN", "Infinity"); }
std::string FormatXmlFloat(float value) { return FormatFixed(value, "NaN", "INF"); }
std::string FormatXmlDouble(double value) { return FormatFixed(value, "NaN", "INF"); }

std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseWhole<std::int64_t>(text); }
std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }

// A minus sign is refused up front, so "-1" can never turn into a huge value; "-0" is refused as
// well.
std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
  if (!Trim(text).empty() && Trim(text).front() == '-') return std::nullopt;
  return ParseWhole<std::uint64_t>(text);
}

std::optional<std::uint32_t> ParseUInt32(std::string_view text) {
  if (!Trim(text).empty() && Trim(text).front() == '-') return std::nullopt;
  return ParseWhole<std::uint32_t>(text);
}

// Each width is parsed directly. Going through double would round a float twice, and "1e39" would
// not be reported as out of range.
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }

// Case matters: the "True" of the text form is not accepted here.
std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace club::record_values
