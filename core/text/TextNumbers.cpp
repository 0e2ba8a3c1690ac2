#include "core/text/TextNumbers.h"

#include <cctype>
#include <charconv>
#include <string>

namespace club {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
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
  if (digits.empty() || digits.front() == '+') return false;
  float parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (error != std::errc{} || end != digits.data() + digits.size()) return false;
  value = parsed;
  return true;
}

bool TextNumbers::TryParseInt32(std::string_view text, std::int32_t& value) {
  const std::string_view digits = WithoutPlus(Trim(text));
  if (digits.empty() || digits.front() == '+') return false;
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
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

bool TextNumbers::TryParseInvariant(std::string_view text, double& out) {
  text = Trim(text);
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain.push_back('-');
    ++i;
  }
  bool digits = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain.push_back(c);
      digits = true;
    } else if (c == ',' && digits) {
      continue;  // a group separator of the whole part
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    plain.push_back('.');
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      plain.push_back(text[i]);
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain.push_back(text[i++]);
    const std::size_t start = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) plain.push_back(text[i]);
    if (i == start) return false;
  }
  if (i != text.size()) return false;
  double value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A magnitude beyond the double range is no number the callers could use.
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return false;
  out = value;
  return true;
}

}  // namespace club
