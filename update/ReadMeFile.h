#pragma once

#include <cstdint>
#include <string>

namespace Tessor::Common {

// "readme.xml", the description beside each content package on the content server.
struct ReadMeFile {
  std::string packageTime;
  std::uint32_t packageSize = 0;
  std::uint32_t packageCrc = 0;
  std::uint32_t version = 0;
};

}  // namespace Tessor::Common
