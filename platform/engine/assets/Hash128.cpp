/*
 * Converts 16-byte hashes to and from hexadecimal text; Parse takes digits of either case, while
 * ToString writes lower case.
 */
#include "platform/engine/assets/Hash128.h"

namespace engine {
namespace {
// The -1 for any other character makes Parse reject the whole text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Hash128> Hash128::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Hash128(bytes);
}

bool Hash128::IsValid() const noexcept {
  for (std::uint8_t b : bytes_) {
    if (b != 0) return true;
  }
  return false;
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::uint8_t b : bytes_) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0f]);
  }
  return text;
}

}  // namespace engine
