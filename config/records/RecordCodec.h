#pragma once
// The binary form of the records: libprotobuf's wire format with the family's own rules on top:
// a field number that a record defines but whose data does not fit it (a wire type of another kind,
// an enumeration number that the enumeration does not list) fails the whole decode; fields of
// undefined numbers are kept only by the records that keep them; records of implicit presence leave
// out fields that hold their unset value.

#include <memory>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace club {

class RecordCodec {
 public:
  // Replaces `record` with the decoded data. On failure `record` is left empty and `error` says why.
  static bool Decode(std::string_view bytes, google::protobuf::Message& record, std::string* error = nullptr);
  // Decodes a record of the named type; nullptr for an unknown type name or bad data.
  static std::unique_ptr<google::protobuf::Message> Decode(std::string_view typeName, std::string_view bytes,
                                                           std::string* error = nullptr);
  static std::string Encode(const google::protobuf::Message& record);
};

}  // namespace club
