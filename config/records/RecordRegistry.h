#pragma once
// Every record type of the configuration tables by name, with its fields in declaration order,
// joined to the protobuf descriptors of the generated classes. The binary decoder, the text form and
// the XML form all read it.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/records/RecordTables.h"

namespace google::protobuf {
class Descriptor;
class FieldDescriptor;
}  // namespace google::protobuf

namespace club {

class RecordRegistry {
 public:
  struct Field {
    const RecordFieldInfo* info;
    const google::protobuf::FieldDescriptor* descriptor;
  };
  struct Record {
    const RecordTypeInfo* info;
    const google::protobuf::Descriptor* descriptor;
    std::vector<Field> fields;  // declaration order
    // This record or one nested in it, at any depth, leaves out unset values when encoded.
    bool reachesImplicitPresence = false;
  };
  struct Enum {
    const RecordEnumInfo* info;
    const google::protobuf::EnumDescriptor* descriptor;
    // The value's own name, or nullptr when the enumeration has no such number.
    const std::string_view* NameOf(int number) const;
    std::optional<int> NumberOf(std::string_view name) const;
  };

  static const RecordRegistry& Instance();

  const Record* Find(std::string_view name) const;
  const Record* Of(const google::protobuf::Descriptor* descriptor) const;
  const Enum* FindEnum(std::string_view name) const;
  const Enum* EnumOf(const google::protobuf::EnumDescriptor* descriptor) const;
  // A new, empty record of the named type, or nullptr for a name that is no record type.
  std::unique_ptr<google::protobuf::Message> Create(std::string_view name) const;

  std::span<const Record> Records() const { return records_; }
  std::span<const Enum> Enums() const { return enums_; }

 private:
  RecordRegistry();

  std::vector<Record> records_;
  std::vector<Enum> enums_;
  std::unordered_map<std::string_view, const Record*> byName_;
  std::unordered_map<const google::protobuf::Descriptor*, const Record*> byDescriptor_;
  std::unordered_map<std::string_view, const Enum*> enumByName_;
  std::unordered_map<const google::protobuf::EnumDescriptor*, const Enum*> enumByDescriptor_;
};

}  // namespace club
