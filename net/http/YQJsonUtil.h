#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace club {

// JSON text to and from values for the account SDK family (members keep their order).
class YQJsonUtil {
 public:
  // The value the text makes; nothing for text that is not JSON.
  static std::optional<nlohmann::ordered_json> FromJson(std::string_view text);
  // For text that is JSON but for a number beyond a 64-bit floating-point number ("1e400"), which
  // FromJson refuses: "\"<field>\" holds the number <text>"; empty otherwise.
  static std::string OverflowingNumber(std::string_view text);
  // The value's JSON text; nothing for no value (null).
  static std::optional<std::string> ToJson(const nlohmann::ordered_json& value);
};

}  // namespace club
