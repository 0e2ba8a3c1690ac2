#include "core/text/OrvaneNumberConverter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/text/Utf8Reader.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

std::vector<char16_t> OrvaneNumberConverter::units = {u'K', u'M', u'B', u'T', u'Q'};

namespace {

std::string& LastFirstTwo() {
  static std::string text;
  return text;
}

// A unit letter as UTF-8 (a lone surrogate reads as U+FFFD).
void AppendUnit(std::string& out, char16_t unit) {
  char32_t cp = unit;
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = Utf8Reader::Replacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::uint64_t Magnitude(std::int64_t v) {
  // In unsigned arithmetic, so that the most negative value has a magnitude too.
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// 10^digits in single precision, as a 64-bit limit (a power beyond the range has no limit).
std::uint64_t Limit(int digits) {
  const float power = std::pow(10.0f, static_cast<float>(digits));
  if (!(power < 9223372036854775808.0f)) return UINT64_MAX;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(power));
}

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A leading "+" is accepted as the sign of a positive number.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

bool ReadInt64(std::string_view text, std::int64_t& value) {
  text = WithoutPlus(Trim(text));
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ReadFloat(std::string_view text, float& value) {
  text = WithoutPlus(Trim(text));
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::invalid_argument BadText(std::string_view text, std::string_view why) {
  return std::invalid_argument(
      fmt::format("OrvaneNumberConverter.ConvertFrom(\"{}\"): {}", engine::Excerpt(text), why));
}

}  // namespace

std::string OrvaneNumberConverter::Abbreviate(std::uint64_t magnitude, bool negative) {
  if (units.empty()) throw std::invalid_argument("OrvaneNumberConverter.units is empty");
  std::uint64_t m = magnitude;
  std::uint64_t whole = m / 1000;
  std::size_t i = 0;
  while (m > 999'999 && i + 2 <= units.size()) {
    m = whole;
    whole /= 1000;
    ++i;
  }
  const std::uint64_t hundredths = (m % 1000) / 10;
  std::string text;
  if (negative) text += '-';
  text += std::to_string(whole);
  if (hundredths != 0) text += fmt::format(".{:02}", hundredths);
  AppendUnit(text, units[i]);
  return text;
}

std::string OrvaneNumberConverter::ConvertTo(std::int64_t v, int digits) {
  const std::uint64_t m = Magnitude(v);
  if (m < Limit(digits)) return ConvertToWithComma(v);
  return Abbreviate(m, v < 0);
}

std::string OrvaneNumberConverter::ConvertTo(std::uint64_t v, bool fullBelowMillion) {
  if (v < 999'999 && fullBelowMillion) return ConvertToWithComma(v);
  return Abbreviate(v, false);
}

std::string OrvaneNumberConverter::ConvertToWithComma(std::int64_t v) {
  const std::string grouped = ConvertToWithComma(std::to_string(Magnitude(v)));
  return v < 0 ? "-" + grouped : grouped;
}

std::string OrvaneNumberConverter::ConvertToWithComma(std::uint64_t v) {
  return ConvertToWithComma(std::to_string(v));
}

std::string OrvaneNumberConverter::ConvertToWithComma(std::string_view text) {
  std::string out;
  if (!text.empty() && text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  // Characters, not bytes, are counted.
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size();) {
    starts.push_back(pos);
    Utf8Reader::Next(text, pos);
  }
  const std::size_t count = starts.size();
  const std::size_t signLength = out.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0 && (count - i) % 3 == 0 && out.size() > signLength) out += ',';
    const std::size_t end = i + 1 < count ? starts[i + 1] : text.size();
    out.append(text.substr(starts[i], end - starts[i]));
  }
  return out;
}

std::string OrvaneNumberConverter::ConvertToWithFirstTwo(std::int64_t v) {
  std::string text = std::to_string(v);
  const std::size_t firstDigit = v < 0 ? 1 : 0;
  for (std::size_t i = firstDigit + 2; i < text.size(); ++i) text[i] = '0';
  LastFirstTwo() = text;
  std::int64_t zeroed = 0;
  std::from_chars(text.data(), text.data() + text.size(), zeroed);
  return ConvertTo(zeroed, 3);
}

const std::string& OrvaneNumberConverter::LastFirstTwoText() {
  return LastFirstTwo();
}

std::int64_t OrvaneNumberConverter::ConvertFrom(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text) {
    if (c != ',') digits += c;
  }
  std::int64_t whole = 0;
  if (ReadInt64(digits, whole)) return whole;
  if (digits.empty()) throw BadText(text, "the text is empty");
  float factor = 0;
  switch (digits.back()) {
    case 'K': factor = 1e3f; break;
    case 'M': factor = 1e6f; break;
    case 'B': factor = 1e9f; break;
    case 'T': factor = 1e12f; break;
    case 'Q': factor = 1e15f; break;
    default: return -1;
  }
  float number = 0;
  if (!ReadFloat(std::string_view(digits).substr(0, digits.size() - 1), number)) {
    throw BadText(text, "the number before the unit does not read");
  }
  const float product = number * factor;
  if (!(product >= -9223372036854775808.0f && product < 9223372036854775808.0f)) {
    throw BadText(text, "the amount is beyond the 64-bit range");
  }
  return static_cast<std::int64_t>(product);
}

namespace {
void CheckGridCount(const char* member, int n) {
  if (n < 0) throw std::invalid_argument(fmt::format("OrvaneNumberConverter.{}: the count {} is negative", member, n));
  if (n > OrvaneNumberConverter::kMaxGridCount) {
    throw std::invalid_argument(fmt::format("OrvaneNumberConverter.{}: the count {} is above the limit of {}", member,
                                            n, OrvaneNumberConverter::kMaxGridCount));
  }
}
}  // namespace

std::vector<engine::Vector3> OrvaneNumberConverter::CalculateGrid(int n) {
  CheckGridCount("CalculateGrid", n);
  std::vector<engine::Vector3> grid(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) grid[static_cast<std::size_t>(i)] = {0, 0, -7.0f * static_cast<float>(i)};
  return grid;
}

std::vector<engine::Vector3> OrvaneNumberConverter::CalculateGridFast(int n) {
  CheckGridCount("CalculateGridFast", n);
  std::vector<engine::Vector3> grid(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < grid.size(); ++i) {
    grid[i] = i % 2 == 0 ? engine::Vector3{0, 0, -4.0f * static_cast<float>(i)}
                         : engine::Vector3{grid[i - 1].x + 4.0f, grid[i - 1].y, grid[i - 1].z};
  }
  return grid;
}

void OrvaneNumberConverter::SetAudio(engine::AudioClip* clip) {
  engine::AudioSource* source = audioSource.Get();
  if (source == nullptr) throw std::runtime_error("OrvaneNumberConverter.SetAudio: the converter has no audio source");
  source->SetClip(clip);
  source->Play();
}

void OrvaneNumberConverter::SetText(std::string text) {
  engine::UI::Text* target = label.Get();
  if (target == nullptr) throw std::runtime_error("OrvaneNumberConverter.SetText: the converter has no label");
  target->SetText(std::move(text));
}

}  // namespace club
