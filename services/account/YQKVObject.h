#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace club {

class YQKVObject;

// Where a record writes its dictionary form: one call per present value, in the record's
// declaration order (its own properties, then its base's).
class YQKeyValueSink {
 public:
  virtual ~YQKeyValueSink() = default;
  virtual void Text(const std::string& key, const std::string& value) = 0;
  virtual void Int32(const std::string& key, std::int32_t value) = 0;
  virtual void Int64(const std::string& key, std::int64_t value) = 0;
  virtual void Bool(const std::string& key, bool value) = 0;
  virtual void Double(const std::string& key, double value) = 0;
  // A nested record (its own dictionary form).
  virtual void Record(const std::string& key, const YQKVObject& value) = 0;
  // A property that holds a dictionary as it came from JSON.
  virtual void Json(const std::string& key, const nlohmann::ordered_json& value) = 0;
};

// The base of the account SDK's records: any record as a dictionary of text keys (its properties
// in declaration order, then its base's; keys are the property names with a lower-case first
// letter; absent values add no entry) and as JSON. The records describe their properties once
// (YQRecord.h); the dictionary form, the mapper and the script tables are made from that.
class YQKVObject {
 public:
  // The dictionary form as JSON values (object members keep their order).
  using Dictionary = nlohmann::ordered_json;

  YQKVObject() = default;
  YQKVObject(const YQKVObject&) = default;
  YQKVObject& operator=(const YQKVObject&) = default;
  virtual ~YQKVObject() = default;

  Dictionary KeyValues() const;
  std::string ToJSON() const;
  // The key renames of the dictionary form: none (a new, empty dictionary each call).
  static std::map<std::string, std::string> PropertyMaps() { return {}; }

  // Writes the record's present values into the sink (what KeyValues is made of).
  virtual void WriteKeyValues(YQKeyValueSink& /*sink*/) const {}
  // Sets the property of that (upper-case) name from a value of the dictionary form; false when
  // the record has no such writable property. A value that does not fit gives the property's
  // zero value.
  virtual bool AssignProperty(std::string_view /*name*/, const Dictionary& /*value*/) { return false; }
};

}  // namespace club
