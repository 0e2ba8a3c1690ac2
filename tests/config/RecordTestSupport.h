#pragma once

#include <google/protobuf/message.h>

#include <string>
#include <string_view>

namespace club::test {

// Runs protoc --encode on protobuf text format for the named record type of the generated proto.
// Empty result and a test failure when protoc fails.
std::string ProtocEncode(std::string_view typeName, std::string_view textFormat);

// "0a 01 61" <-> bytes
std::string Bytes(std::string_view hex);
std::string Hex(std::string_view bytes);

// The value of one field of a record, for comparisons: numbers in decimal (enumerations by number),
// bools as true/false.
std::string FieldValue(const google::protobuf::Message& record, std::string_view fieldName);

}  // namespace club::test
