#pragma once

// The process's resident memory, for tests whose point is what a hostile peer can make the client
// hold: the peak since a reset, from /proc/self/status (VmHWM), over the resident size at the reset.

#include <cstdint>
#include <fstream>
#include <string>

namespace test_support {

// Kilobytes of the named line of /proc/self/status ("VmRSS", "VmHWM"), 0 when it cannot be read.
inline std::int64_t StatusKiB(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return 0;
}

// Watches how far the resident memory rises above where it stood when the watch began.
class PeakResidentGrowth {
 public:
  PeakResidentGrowth() {
    // "5" resets the peak to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = StatusKiB("VmRSS");
  }
  // Bytes the peak rose above the start.
  std::int64_t Bytes() const { return (StatusKiB("VmHWM") - start_) * 1024; }

 private:
  std::int64_t start_ = 0;
};

}  // namespace test_support
