#include "net/http/YQJsonUtil.h"

#include "platform/engine/JsonKeyedSax.h"
#include "platform/engine/Utf8.h"

namespace club {

std::optional<nlohmann::ordered_json> YQJsonUtil::FromJson(std::string_view text) {
  auto value = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

namespace {

// Walks the text and notes the member whose number overflowed (the reader's error 406).
class OverflowFinder : public engine::JsonKeyedSax<nlohmann::ordered_json> {
 public:
  std::string found;
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) override {
    if (error.id == 406) {
      found = (LastKey().empty() ? std::string("a value") : "\"" + engine::Excerpt(LastKey()) + "\"") +
              " holds the number " + engine::Excerpt(token);
    }
    return false;
  }
};

}  // namespace

std::string YQJsonUtil::OverflowingNumber(std::string_view text) {
  OverflowFinder finder;
  nlohmann::ordered_json::sax_parse(text, &finder);
  return finder.found;
}

std::optional<std::string> YQJsonUtil::ToJson(const nlohmann::ordered_json& value) {
  if (value.is_null()) return std::nullopt;
  // Invalid UTF-8 in a text is replaced rather than thrown.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace club
