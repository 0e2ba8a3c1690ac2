#pragma once
// The one-line text form of a record, for logs and debugging:
// [Name]{field:value, list:[a, b], nested:[Inner]{...}, unset:}

#include <string>

namespace google::protobuf {
class Message;
}

namespace club {

class RecordText {
 public:
  // Nothing for the records without a text form (the empty records and the protobuf-style ones).
  static std::string ToText(const google::protobuf::Message& record);
};

}  // namespace club
