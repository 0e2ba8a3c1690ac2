#include "services/account/YQUtils.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "net/http/YQJsonUtil.h"
#include "services/account/YQRecord.h"

namespace club {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> InRange(std::int64_t value, std::int64_t min, std::int64_t max) {
  if (value < min || value > max) return std::nullopt;
  return value;
}

// The dictionary form as JSON values.
class JsonSink final : public YQKeyValueSink {
 public:
  explicit JsonSink(YQKVObject::Dictionary& values) : values_(values) {}
  void Text(const std::string& key, const std::string& value) override { values_[key] = value; }
  void Int32(const std::string& key, std::int32_t value) override { values_[key] = value; }
  void Int64(const std::string& key, std::int64_t value) override { values_[key] = value; }
  void Bool(const std::string& key, bool value) override { values_[key] = value; }
  void Double(const std::string& key, double value) override { values_[key] = value; }
  void Record(const std::string& key, const YQKVObject& value) override { values_[key] = value.KeyValues(); }
  void Json(const std::string& key, const nlohmann::ordered_json& value) override { values_[key] = value; }

 private:
  YQKVObject::Dictionary& values_;
};

}  // namespace

YQKVObject::Dictionary YQKVObject::KeyValues() const {
  Dictionary values = Dictionary::object();
  JsonSink sink(values);
  WriteKeyValues(sink);
  return values;
}

std::string YQKVObject::ToJSON() const { return YQJsonUtil::ToJson(KeyValues()).value_or(""); }

std::string yq_detail::KeyOf(std::string_view name) {
  std::string key(name);
  if (!key.empty()) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
  return key;
}

std::string YQKVMapper::PropertyName(std::string_view key) {
  std::string name(key);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string YQUtils::NumberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string text = fmt::format("{}", value);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::optional<std::string> YQUtils::TextOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string: return value.get<std::string>();
    case Value::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case Value::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case Value::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Value::value_t::number_float: return NumberText(value.get<double>());
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> YQUtils::IntegerOf(const Value& value, std::int64_t min, std::int64_t max) {
  switch (value.type()) {
    case Value::value_t::boolean: return InRange(value.get<bool>() ? 1 : 0, min, max);
    case Value::value_t::number_integer: return InRange(value.get<std::int64_t>(), min, max);
    case Value::value_t::number_unsigned: {
      const std::uint64_t number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return InRange(static_cast<std::int64_t>(number), min, max);
    }
    case Value::value_t::number_float: {
      const double rounded = std::nearbyint(value.get<double>());  // half to even
      if (!std::isfinite(rounded) || rounded < static_cast<double>(min) || rounded > static_cast<double>(max))
        return std::nullopt;
      // max as a double may round up past max (2^63): keep the comparison exact at the top.
      if (rounded >= 9223372036854775807.0) return std::nullopt;
      return InRange(static_cast<std::int64_t>(rounded), min, max);
    }
    case Value::value_t::string: {
      std::string_view text = Trimmed(value.get_ref<const std::string&>());
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      std::int64_t number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return InRange(number, min, max);
    }
    default: return std::nullopt;
  }
}

std::optional<double> YQUtils::NumberOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean: return value.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return value.get<double>();
    case Value::value_t::string: {
      std::string_view text = Trimmed(value.get_ref<const std::string&>());
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      double number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return number;
    }
    default: return std::nullopt;
  }
}

std::optional<bool> YQUtils::BoolOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::boolean: return value.get<bool>();
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return value.get<double>() != 0.0;
    case Value::value_t::string: {
      std::string text(Trimmed(value.get_ref<const std::string&>()));
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (text == "true") return true;
      if (text == "false") return false;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace club
