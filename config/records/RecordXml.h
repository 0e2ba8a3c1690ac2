#pragma once
// The XML form of the records: one element per record, named after the record type at the root and
// after the field below it; scalar fields as attributes, nested records and list elements as child
// elements in declaration order (a list repeats its element, with no wrapping element); enumeration
// values by name, bools as true and false. Fields that are not set are not written, and a field that
// an element does not carry keeps the record's default.

#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace club {

class RecordXml {
 public:
  // The XML document of the record, or nothing (with `error`) for a record without an XML form.
  static std::optional<std::string> ToXml(const google::protobuf::Message& record, std::string* error = nullptr);
  // Replaces `record` with the document's root element, which must be named after the record type.
  // On failure `record` is left empty and `error` says why.
  static bool FromXml(std::string_view xml, google::protobuf::Message& record, std::string* error = nullptr);
};

}  // namespace club
