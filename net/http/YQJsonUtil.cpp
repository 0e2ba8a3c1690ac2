#include "net/http/YQJsonUtil.h"

#include "platform/engine/Utf8.h"

namespace club {

std::optional<nlohmann::ordered_json> YQJsonUtil::FromJson(std::string_view text) {
  auto value = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

namespace {

// Walks the text and notes the member whose number overflowed (the reader's error 406).
class OverflowFinder : public nlohmann::ordered_json::json_sax_t {
 public:
  std::string found;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t& key) override {
    key_ = key;
    return true;
  }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) override {
    if (error.id == 406) {
      found = (key_.empty() ? std::string("a value") : "\"" + engine::Excerpt(key_) + "\"") +
              " holds the number " + engine::Excerpt(token);
    }
    return false;
  }

 private:
  std::string key_;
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
