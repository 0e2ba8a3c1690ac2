#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/http/YQJsonUtil.h"

namespace club {

// The base of the account SDK's records: any record as a dictionary of text keys (its fields in
// declaration order, then its base's; keys are the field names with a lower-case first letter;
// absent values add no entry) and as JSON.
class YQKVObject {
 public:
  using Dictionary = nlohmann::ordered_json;

  YQKVObject() = default;
  YQKVObject(const YQKVObject&) = default;
  YQKVObject& operator=(const YQKVObject&) = default;
  virtual ~YQKVObject() = default;

  Dictionary KeyValues() const {
    Dictionary values = Dictionary::object();
    AppendKeyValues(values);
    return values;
  }
  std::string ToJSON() const { return YQJsonUtil::ToJson(KeyValues()).value_or(""); }
  static std::map<std::string, std::string> PropertyMaps() { return {}; }

 protected:
  // Adds this record's fields, then calls its base's.
  virtual void AppendKeyValues(Dictionary& /*values*/) const {}

  template <typename Value>
  static void Put(Dictionary& values, const char* key, const std::optional<Value>& value) {
    if (value) values[key] = *value;
  }
};

}  // namespace club
