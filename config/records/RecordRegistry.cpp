/*
 * Joins the generated tables to the protobuf descriptors once, in the constructor, and afterwards
 * only answers lookups. The indexes hold pointers to elements of the two vectors and views of
 * names in the tables, so neither vector may grow or be reordered once they are filled. The
 * constructor therefore fills a vector first, indexes it next, and only then computes what needs
 * the indexes.
 */
#include "config/records/RecordRegistry.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <stdexcept>
#include <string>

namespace club {

// Scans in declaration order, so the first of several values sharing a number gives the name. The
// pointer leads into the table and is not owned by the caller.
const std::string_view* RecordRegistry::Enum::NameOf(int number) const {
  for (const RecordEnumValueInfo& value : info->values) {
    if (value.number == number) return &value.name;
  }
  return nullptr;
}

std::optional<int> RecordRegistry::Enum::NumberOf(std::string_view name) const {
  for (const RecordEnumValueInfo& value : info->values) {
    if (value.name == name) return value.number;
  }
  return std::nullopt;
}

// Built on the first call, and thread-safe as a function-local static. If the constructor throws,
// the next call tries again.
const RecordRegistry& RecordRegistry::Instance() {
  static const RecordRegistry registry;
  return registry;
}

RecordRegistry::RecordRegistry() {
  const auto types = record_tables::Records();
  records_.reserve(types.size());
  for (const RecordTypeInfo& type : types) {
    Record record{&type, type.prototype().GetDescriptor(), {}};
    record.fields.reserve(type.fields.size());
    for (const RecordFieldInfo& field : type.fields) {
      const google::protobuf::FieldDescriptor* descriptor = record.descriptor->FindFieldByNumber(field.tag);
      // The tables and the proto come from one schema; a mismatch is a broken build.
      if (descriptor == nullptr) {
        throw std::logic_error("record tables out of step with the generated classes: " + std::string(type.name));
      }
      record.fields.push_back({&field, descriptor});
    }
    records_.push_back(std::move(record));
  }
  // Indexed only now that the vector is complete; growth during the loop above could have moved
  // the records and left these pointers dangling.
  for (const Record& record : records_) {
    byName_.emplace(record.info->name, &record);
    byDescriptor_.emplace(record.descriptor, &record);
  }
  // Record types nest without cycles, so a record's answer is settled once its nested ones are.
  std::unordered_map<const Record*, bool> settled;
  // Calls Of, so byDescriptor_ must be filled by now. The lambda takes itself as a parameter
  // because a lambda cannot name itself.
  const auto reaches = [&](const auto& self, const Record& record) -> bool {
    if (const auto it = settled.find(&record); it != settled.end()) return it->second;
    settled[&record] = record.info->implicitPresence;  // an answer for a (never expected) cycle
    bool any = record.info->implicitPresence;
    for (const Field& field : record.fields) {
      if (field.descriptor->message_type() == nullptr) continue;
      // The recursive call stands left of the || so that the nested record is visited even when
      // the answer is already true. If A is not implicit but holds a B that is, B settles as true
      // and A becomes true through it. Nested types outside the registry have no say.
      if (const Record* nested = Of(field.descriptor->message_type())) any = self(self, *nested) || any;
    }
    return settled[&record] = any;
  };
  for (Record& record : records_) record.reachesImplicitPresence = reaches(reaches, record);
  const auto enums = record_tables::Enums();
  enums_.reserve(enums.size());
  for (const RecordEnumInfo& info : enums) enums_.push_back({&info, info.descriptor()});
  for (const Enum& e : enums_) {
    enumByName_.emplace(e.info->name, &e);
    enumByDescriptor_.emplace(e.descriptor, &e);
  }
}

const RecordRegistry::Record* RecordRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const RecordRegistry::Record* RecordRegistry::Of(const google::protobuf::Descriptor* descriptor) const {
  const auto it = byDescriptor_.find(descriptor);
  return it == byDescriptor_.end() ? nullptr : it->second;
}

const RecordRegistry::Enum* RecordRegistry::FindEnum(std::string_view name) const {
  const auto it = enumByName_.find(name);
  return it == enumByName_.end() ? nullptr : it->second;
}

const RecordRegistry::Enum* RecordRegistry::EnumOf(const google::protobuf::EnumDescriptor* descriptor) const {
  const auto it = enumByDescriptor_.find(descriptor);
  return it == enumByDescriptor_.end() ? nullptr : it->second;
}

// New on the prototype makes an object of the concrete generated class, which the caller then
// owns.
std::unique_ptr<google::protobuf::Message> RecordRegistry::Create(std::string_view name) const {
  const Record* record = Find(name);
  if (record == nullptr) return nullptr;
  return std::unique_ptr<google::protobuf::Message>(record->info->prototype().New());
}

}  // namespace club
