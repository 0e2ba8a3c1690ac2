#include "net/http/YQJsonUtil.h"

namespace club {

std::optional<nlohmann::ordered_json> YQJsonUtil::FromJson(std::string_view text) {
  auto value = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<std::string> YQJsonUtil::ToJson(const nlohmann::ordered_json& value) {
  if (value.is_null()) return std::nullopt;
  // Invalid UTF-8 in a text is replaced rather than thrown.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace club
