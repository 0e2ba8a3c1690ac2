#pragma once
// The generated tables of the record family (RecordTables.cpp is written at build time from
// config/schema/records.json): per record its fields in declaration order with their XML names and
// kinds, and per enumeration the names of its values.

#include <cstdint>
#include <span>
#include <string_view>

namespace google::protobuf {
class EnumDescriptor;
class Message;
}  // namespace google::protobuf

namespace club {

enum class RecordXmlKind : std::uint8_t { None, Attribute, Element };

struct RecordFieldInfo {
  std::string_view name;  // the name that the text form prints
  int tag;
  RecordXmlKind xmlKind;
  std::string_view xmlName;  // empty for records without an XML form
};

struct RecordEnumValueInfo {
  int number;
  std::string_view name;  // the value's own name (XML and text form), even where the proto spelling differs
};

struct RecordEnumInfo {
  std::string_view name;
  std::span<const RecordEnumValueInfo> values;  // in declaration order
  const google::protobuf::EnumDescriptor* (*descriptor)();
};

struct RecordTypeInfo {
  std::string_view name;
  bool xmlForm;             // has XML names
  bool textForm;            // false: the text operation returns nothing
  bool keepsUnknownFields;  // fields of undefined tags survive a decode and are written back
  bool implicitPresence;    // a field that holds its unset value is left out when encoded
  std::span<const RecordFieldInfo> fields;  // in declaration order
  const google::protobuf::Message& (*prototype)();
};

namespace record_tables {
std::span<const RecordTypeInfo> Records();
std::span<const RecordEnumInfo> Enums();
}  // namespace record_tables

}  // namespace club
