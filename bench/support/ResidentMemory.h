#pragma once

// The process's resident memory, for benchmarks that check that repeated work does not make it
// grow: what /proc/self/statm reports as resident, in bytes (0 when it cannot be read).

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace club::bench {

inline std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  std::int64_t resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

// Resident memory after `cycles` runs of `cycle` over that after the first `settle` runs, in KiB:
// near 0 while nothing grows per cycle.
template <typename Cycle>
double ResidentGrowthKiB(int settle, int cycles, Cycle&& cycle) {
  for (int i = 0; i < settle; ++i) cycle();
  const std::int64_t settled = ResidentBytes();
  for (int i = settle; i < cycles; ++i) cycle();
  return static_cast<double>(ResidentBytes() - settled) / 1024.0;
}

}  // namespace club::bench
