#pragma once

#include <cstdint>

namespace club {

// A comparable signed 32-bit key.
struct IntKey {
  std::int32_t value = 0;

  // 1 when the stored value is greater, -1 when smaller, 0 when equal.
  int CompareTo(std::int32_t other) const noexcept { return value > other ? 1 : (value < other ? -1 : 0); }
};

}  // namespace club
