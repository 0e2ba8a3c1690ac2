/*
 * Parses numbers and flags from text without regard to the locale. Each parser trims first, works
 * on a local value and assigns the output only once the whole text has been accepted.
 */
#include "core/TextNumbers.h"

#include <cctype>
#include <charconv>

namespace club {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// from_chars takes no "+"; a "-" it reads itself.
std::string_view WithoutPlus(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::string_view TextNumbers::Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool TextNumbers::TryParseFloat(std::string_view text, float& value) {
  const std::string_view digits = WithoutPlus(Trim(text));
  // One plus has been removed by now, so "++5" is refused here, as is a text of blanks alone.
  if (digits.empty() || digits.front() == '+') return false;
  float parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // The end must be reached too: "1.5x" parses as 1.5 but stops at the x and fails.
  if (error != std::errc{} || end != digits.data() + digits.size()) return false;
  value = parsed;
  return true;
}

bool TextNumbers::TryParseInt32(std::string_view text, std::int32_t& value) {
  const std::string_view digits = WithoutPlus(Trim(text));
  if (digits.empty() || digits.front() == '+') return false;
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // "2147483648" is one above the largest value and fails with a range error, leaving the output
  // alone.
  if (error != std::errc{} || end != digits.data() + digits.size()) return false;
  value = parsed;
  return true;
}

bool TextNumbers::TryParseBool(std::string_view text, bool& value) {
  const std::string_view word = Trim(text);
  if (EqualsIgnoreCase(word, "true")) {
    value = true;
    return true;
  }
  if (EqualsIgnoreCase(word, "false")) {
    value = false;
    return true;
  }
  return false;
}

}  // namespace club
