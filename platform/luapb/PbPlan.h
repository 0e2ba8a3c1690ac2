#pragma once

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luapb {

// What encode and decode need of a message type, flattened out of its descriptor once per load so
// that the walk between wire bytes and Lua tables does no descriptor lookups by name.

enum class WireType : std::uint8_t {
  Varint = 0,
  Fixed64 = 1,
  Bytes = 2,
  StartGroup = 3,
  EndGroup = 4,
  Fixed32 = 5
};

struct MessagePlan;

struct FieldPlan {
  const google::protobuf::FieldDescriptor* descriptor = nullptr;
  std::string name;   // the Lua table key
  int nameIndex = 0;  // where the schema's name table holds that key
  std::uint32_t number = 0;
  google::protobuf::FieldDescriptor::Type type = google::protobuf::FieldDescriptor::TYPE_INT32;
  WireType wireType = WireType::Varint;  // of one element
  bool repeated = false;
  bool packed = false;    // written packed
  bool packable = false;  // may arrive packed
  bool map = false;
  bool implicitPresence = false;         // proto3 singular scalar: absent reads as its zero
  int oneof = -1;                        // index into MessagePlan::oneofs
  const MessagePlan* message = nullptr;  // message, group or map entry type
  const google::protobuf::EnumDescriptor* enumType = nullptr;
  std::optional<std::string> defaultText;  // the schema's explicit default, as written
  std::string typeName;                    // "int32", or the full name of a message or enum

  bool Is64Bit() const;
  const char* Label() const;  // "optional", "required", "repeated" or "packed"
};

struct MessagePlan {
  const google::protobuf::Descriptor* descriptor = nullptr;
  std::string fullName;                            // with the leading dot
  std::vector<FieldPlan> fields;                   // ascending field number: the write order
  std::vector<std::uint32_t> declared;             // indexes into fields, in declaration order
  std::vector<std::vector<std::uint32_t>> oneofs;  // members of each real oneof
  std::vector<std::int32_t> byNumber;              // field number -> index, -1 for none
  bool mapEntry = false;
  bool hasImplicitPresence = false;

  const FieldPlan* Find(std::uint64_t number) const {
    if (number < byNumber.size()) {
      const std::int32_t index = byNumber[number];
      return index < 0 ? nullptr : &fields[static_cast<std::size_t>(index)];
    }
    return FindSparse(number);
  }
  const FieldPlan* FindByName(std::string_view name) const;

 private:
  const FieldPlan* FindSparse(std::uint64_t number) const;
};

struct TypeEntry {
  enum class Kind { Message, Enum, Map };
  std::string fullName;  // with the leading dot
  std::string baseName;
  Kind kind = Kind::Message;
  const MessagePlan* message = nullptr;
  const google::protobuf::EnumDescriptor* enumType = nullptr;

  const char* KindName() const;
};

}  // namespace luapb
