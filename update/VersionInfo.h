#pragma once

#include <cstdint>
#include <string>

namespace club {

// The version of the app and of the resources packed with it.
struct VersionInfo {
  std::int32_t Major = 0;
  std::int32_t Minor = 0;
  std::int32_t Build = 0;

  constexpr std::int32_t ToInt() const { return Major * 10000000 + Minor * 10000 + Build; }
  constexpr std::int32_t ToShort() const { return Major * 100 + Minor; }
  std::string ToShortString() const { return std::to_string(Major) + "." + std::to_string(Minor); }
};

}  // namespace club
