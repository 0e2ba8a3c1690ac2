/*
 * Turns YQKVObject records into dictionaries that Lua scripts can read. ScriptKeyValues hands a
 * ScriptSink to the record, the record writes its fields into the sink, and the sink stores them
 * as script values. Nested records go back through ScriptKeyValues and JSON through ScriptValue,
 * so whole trees are converted. The dictionary is built anew on each call.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/YQKVObject.h"

namespace club::bindings {

namespace {

// JSON values held by a record (an HTTP reply's data) as script values.
bridge::Variant ScriptValue(const nlohmann::ordered_json& value);

std::shared_ptr<bridge::ObjectDictionary> ScriptObject(const nlohmann::ordered_json& value) {
  auto dictionary = std::make_shared<bridge::ObjectDictionary>();
  for (auto it = value.begin(); it != value.end(); ++it) dictionary->items.insert_or_assign(it.key(), ScriptValue(it.value()));
  return dictionary;
}

// Converts depth first: ScriptObject and ScriptValue call each other for nested objects, which is
// why ScriptValue is declared ahead of both.
bridge::Variant ScriptValue(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: return ScriptObject(value);
    case nlohmann::ordered_json::value_t::array: {
      auto array = std::make_shared<bridge::ObjectArray>();
      for (const auto& element : value) array->items.push_back(ScriptValue(element));
      return array;
    }
    case nlohmann::ordered_json::value_t::string: return value.get<std::string>();
    case nlohmann::ordered_json::value_t::boolean: return value.get<bool>();
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned: {
      const std::int64_t number = value.get<std::int64_t>();
      // Whole numbers that fit in 32 bits become doubles, as in ScriptSink::Int32, and those
      // outside stay 64-bit: 2147483647 is stored as a double, 2147483648 as std::int64_t.
      if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<double>(number);
      return number;
    }
    case nlohmann::ordered_json::value_t::number_float: return value.get<double>();
    // JSON null ends here; its key or array place is kept, with a null value in it.
    default: return nullptr;
  }
}

class ScriptSink final : public YQKeyValueSink {
 public:
  // Holds a reference, so the dictionary must outlive the sink.
  explicit ScriptSink(bridge::ObjectDictionary& values) : values_(values) {}
  void Text(const std::string& key, const std::string& value) override { Put(key, value); }
  void Int32(const std::string& key, std::int32_t value) override { Put(key, static_cast<double>(value)); }
  void Int64(const std::string& key, std::int64_t value) override { Put(key, value); }
  void Bool(const std::string& key, bool value) override { Put(key, value); }
  void Double(const std::string& key, double value) override { Put(key, value); }
  void Record(const std::string& key, const YQKVObject& value) override { Put(key, ScriptKeyValues(value)); }
  void Json(const std::string& key, const nlohmann::ordered_json& value) override { Put(key, ScriptValue(value)); }

 private:
  // A key written twice keeps its last value.
  void Put(const std::string& key, bridge::Variant value) { values_.items.insert_or_assign(key, std::move(value)); }
  bridge::ObjectDictionary& values_;
};

std::shared_ptr<bridge::HostDictionary<std::string, std::string>> ScriptPropertyMaps() {
  auto maps = std::make_shared<bridge::HostDictionary<std::string, std::string>>();
  for (auto& [key, value] : YQKVObject::PropertyMaps()) maps->items.emplace(key, value);
  return maps;
}

}  // namespace

// ScriptSink::Record above already calls this function, so it relies on an earlier declaration and
// cannot move into the unnamed namespace as it stands.
std::shared_ptr<bridge::ObjectDictionary> ScriptKeyValues(const YQKVObject& record) {
  auto values = std::make_shared<bridge::ObjectDictionary>();
  ScriptSink sink(*values);
  record.WriteKeyValues(sink);
  return values;
}

void YQKVObjectWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQKVObject>("YQKVObject", "YQKVObject");
  L.Function("KeyValues", bridge::Fixed<[](YQKVObject* record) { return ScriptKeyValues(*record); }>);
  L.Function("ToJSON", bridge::Fixed<&YQKVObject::ToJSON>);
  L.Function("PropertyMaps", bridge::Fixed<&ScriptPropertyMaps>);
  L.Function("New", bridge::New<YQKVObject>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
