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
  // A number in the invariant culture: blanks around it, a sign, digits with optional group commas,
  // a fraction and an exponent ("1,000.50", "-.5", "2e3"); false beyond the double range.
  static bool TryParseInvariant(std::string_view text, double& value);
  static std::string_view Trim(std::string_view text);
};

}  // namespace club
