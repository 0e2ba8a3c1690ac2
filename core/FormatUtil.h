#pragma once

#include <cstdint>
#include <string>

namespace club {

// Small text formatters of the toolbox.
class FormatUtil {
 public:
  // "{0}MB" of the count / 1024 / 1024 in single precision with two decimals ("1.50MB").
  static std::string FormatMegabytes(std::uint32_t bytes);
};

}  // namespace club
