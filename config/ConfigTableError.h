#pragma once

#include <stdexcept>

namespace club {

// A packed table file that cannot be loaded, or a record in it that cannot be read or decoded.
class ConfigTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace club
