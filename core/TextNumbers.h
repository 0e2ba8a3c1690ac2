#pragma once

#include <cstdint>
#include <string_view>

namespace club {

// Number and flag texts as the toolbox reads them: surrounding blanks and a leading sign allowed,
// nothing else around the number. False (and the output untouched) when the text does not read.
class TextNumbers {
 public:
  static bool TryParseFloat(std::string_view text, float& value);
  static bool TryParseInt32(std::string_view text, std::int32_t& value);
  // "true" or "false" in any letter case.
  static bool TryParseBool(std::string_view text, bool& value);
  static std::string_view Trim(std::string_view text);
};

}  // namespace club
