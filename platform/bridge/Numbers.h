#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Number conversions from Lua numbers to host integers and floats, defined for every double
// (no undefined behaviour for out-of-range values, infinities or not-a-number).
namespace bridge {

// Truncated toward zero; finite values beyond the range clamp; +inf and -inf give INT32_MIN (the
// smallest value, not the largest); not-a-number gives 0.
constexpr std::int32_t ToInt32(double number) noexcept {
  if (number != number) return 0;
  if (number == std::numeric_limits<double>::infinity() ||
      number == -std::numeric_limits<double>::infinity()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (number >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (number <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(number);
}

// Negative numbers: the truncated signed value's bits taken as unsigned (-1 gives 4294967295);
// non-negative: truncated, clamping at 4294967295 (+inf too); not-a-number gives 0.
constexpr std::uint32_t ToUInt32(double number) noexcept {
  if (number != number) return 0;
  if (number < 0) return static_cast<std::uint32_t>(ToInt32(number));
  if (number >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(number);
}

// The nearest single-precision value (round to nearest even); beyond the float range +-inf.
inline float ToFloat(double number) noexcept {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  // Halfway between FLT_MAX and the next power of two: from here on IEEE rounding gives infinity.
  constexpr double kOverflow = 0x1.ffffffp+127;
  if (number != number) return std::numeric_limits<float>::quiet_NaN();
  if (number >= kOverflow) return std::numeric_limits<float>::infinity();
  if (number <= -kOverflow) return -std::numeric_limits<float>::infinity();
  if (number > kMax) return std::numeric_limits<float>::max();
  if (number < -kMax) return std::numeric_limits<float>::lowest();
  return static_cast<float>(number);
}

// Whole numbers in range only; false otherwise (fractions, out of range, not-a-number).
constexpr bool ToInt64Exact(double number, std::int64_t& out) noexcept {
  if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) return false;
  auto value = static_cast<std::int64_t>(number);
  if (static_cast<double>(value) != number) return false;
  out = value;
  return true;
}
constexpr bool ToUInt64Exact(double number, std::uint64_t& out) noexcept {
  if (!(number >= 0.0 && number < 18446744073709551616.0)) return false;
  auto value = static_cast<std::uint64_t>(number);
  if (static_cast<double>(value) != number) return false;
  out = value;
  return true;
}

}  // namespace bridge
