/*
 * Decoding runs in two passes: libprotobuf parses the bytes, then Settle walks the parsed tree and
 * looks at what the parser set aside as unknown, either failing the decode or dropping it.
 * Encoding serializes the record as it stands unless the registry marks its type as reaching
 * implicit presence; then a copy is stripped of unset values first. Both directions find a
 * message's rules in RecordRegistry by its descriptor, so a nested message follows the rules of
 * its own type and not those of the record around it. The partial parse and serialize calls are
 * used, so a missing required field is no error here.
 */
#include "config/records/RecordCodec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <climits>
#include <vector>

#include "config/records/RecordRegistry.h"

namespace club {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::UnknownField;

// ListFields reports only fields that are present, and lists that are not empty. The result is a
// snapshot, so callers may clear or change fields while they loop over it.
std::vector<const FieldDescriptor*> SetFields(const Message& message) {
  std::vector<const FieldDescriptor*> fields;
  message.GetReflection()->ListFields(message, &fields);
  return fields;
}

std::string FieldPath(const Message& message, const FieldDescriptor& field) {
  return message.GetDescriptor()->name() + "." + field.name();
}

// After libprotobuf's parse: whatever it set aside under a defined number did not fit that field.
bool Settle(Message& message, std::string& error) {
  // Null for a type that the registry does not know; such a message loses its unknown fields
  // below.
  const RecordRegistry::Record* record = RecordRegistry::Instance().Of(message.GetDescriptor());
  const Reflection* reflection = message.GetReflection();
  google::protobuf::UnknownFieldSet* unknown = reflection->MutableUnknownFields(&message);
  // This check has to come before the Clear further down, which would throw away the evidence of a
  // misfit.
  for (int i = 0; i < unknown->field_count(); ++i) {
    const UnknownField& stray = unknown->field(i);
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByNumber(stray.number());
    if (field == nullptr) continue;
    // A varint is the right wire type for an enumeration, so here the number itself was refused.
    // Other misfits, such as length-delimited data under an int32 field, take the else branch.
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_ENUM && stray.type() == UnknownField::TYPE_VARINT) {
      const RecordRegistry::Enum* enumeration = RecordRegistry::Instance().EnumOf(field->enum_type());
      // Negative enumeration numbers travel as 64-bit varints; the cast prints -1 and not
      // 18446744073709551615.
      error = FieldPath(message, *field) + ": " + std::to_string(static_cast<std::int64_t>(stray.varint())) +
              " is no value of " + std::string(enumeration ? enumeration->info->name : field->enum_type()->name());
    } else {
      error = FieldPath(message, *field) + ": the data's wire type does not fit the field";
    }
    return false;
  }
  if (record == nullptr || !record->info->keepsUnknownFields) unknown->Clear();
  // Visiting only present fields matters: MutableMessage on an absent one would create it and so
  // change the record.
  for (const FieldDescriptor* field : SetFields(message)) {
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (field->is_repeated()) {
      const int count = reflection->FieldSize(message, field);
      for (int i = 0; i < count; ++i) {
        if (!Settle(*reflection->MutableRepeatedMessage(&message, field, i), error)) return false;
      }
    } else if (!Settle(*reflection->MutableMessage(&message, field), error)) {
      return false;
    }
  }
  return true;
}

// Compares with zero or empty, not with a default declared in the schema. A nested message never
// counts as unset, because its presence says something even when it is empty. -0.0 equals 0.0 and
// so counts as unset.
bool HoldsUnsetValue(const Message& message, const FieldDescriptor& field) {
  const Reflection* r = message.GetReflection();
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return r->GetInt32(message, &field) == 0;
    case FieldDescriptor::CPPTYPE_INT64: return r->GetInt64(message, &field) == 0;
    case FieldDescriptor::CPPTYPE_UINT32: return r->GetUInt32(message, &field) == 0;
    case FieldDescriptor::CPPTYPE_UINT64: return r->GetUInt64(message, &field) == 0;
    case FieldDescriptor::CPPTYPE_FLOAT: return r->GetFloat(message, &field) == 0.0f;
    case FieldDescriptor::CPPTYPE_DOUBLE: return r->GetDouble(message, &field) == 0.0;
    case FieldDescriptor::CPPTYPE_BOOL: return !r->GetBool(message, &field);
    case FieldDescriptor::CPPTYPE_ENUM: return r->GetEnumValue(message, &field) == 0;
    case FieldDescriptor::CPPTYPE_STRING: return r->GetStringReference(message, &field, nullptr).empty();
    case FieldDescriptor::CPPTYPE_MESSAGE: return false;
  }
  return false;
}

// Descends into nested messages even when this type is not of implicit presence, since a nested
// type may be. Lists keep all their elements: a scalar field holding 0 is cleared, but a list of
// 0, 0 stays two long.
void LeaveOutUnsetValues(Message& message) {
  const RecordRegistry::Record* record = RecordRegistry::Instance().Of(message.GetDescriptor());
  const bool implicit = record != nullptr && record->info->implicitPresence;
  const Reflection* reflection = message.GetReflection();
  for (const FieldDescriptor* field : SetFields(message)) {
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      if (field->is_repeated()) {
        for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
          LeaveOutUnsetValues(*reflection->MutableRepeatedMessage(&message, field, i));
        }
      } else {
        LeaveOutUnsetValues(*reflection->MutableMessage(&message, field));
      }
    } else if (implicit && !field->is_repeated() && HoldsUnsetValue(message, *field)) {
      reflection->ClearField(&message, field);
    }
  }
}

}  // namespace

bool RecordCodec::Decode(std::string_view bytes, Message& record, std::string* error) {
  std::string why;
  record.Clear();
  // The parser takes its size as an int, so a larger size must be refused before the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    why = record.GetDescriptor()->name() + ": data too large";
  } else if (!record.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    why = record.GetDescriptor()->name() + ": truncated or malformed data";
  } else if (Settle(record, why)) {
    return true;
  }
  // A failed parse or Settle can leave part of the data in the record, so it is emptied again.
  record.Clear();
  if (error != nullptr) *error = std::move(why);
  return false;
}

std::unique_ptr<Message> RecordCodec::Decode(std::string_view typeName, std::string_view bytes, std::string* error) {
  std::unique_ptr<Message> record = RecordRegistry::Instance().Create(typeName);
  if (record == nullptr) {
    if (error != nullptr) *error = "no record type named " + std::string(typeName);
    return nullptr;
  }
  if (!Decode(bytes, *record, error)) return nullptr;
  return record;
}

std::string RecordCodec::Encode(const Message& record) {
  std::string bytes;
  const RecordRegistry::Record* type = RecordRegistry::Instance().Of(record.GetDescriptor());
  // The flag is worked out once by the registry, so other types avoid the copy. The copy is needed
  // because the caller's record is const and must keep its fields.
  if (type != nullptr && type->reachesImplicitPresence) {
    std::unique_ptr<Message> copy(record.New());
    copy->CopyFrom(record);
    LeaveOutUnsetValues(*copy);
    copy->SerializePartialToString(&bytes);
  } else {
    record.SerializePartialToString(&bytes);
  }
  return bytes;
}

}  // namespace club
