/*
 * Turns a byte count into a megabyte text: 2621440 gives "2.50MB".
 */
#include "core/FormatUtil.h"

#include <fmt/format.h>

namespace club {

std::string FormatUtil::FormatMegabytes(std::uint32_t bytes) {
  const float megabytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
  return fmt::format("{:.2f}MB", megabytes);
}

}  // namespace club
