/*
 * Prints a record by walking the registry's field list in declaration order and reading the values
 * through protobuf reflection. AppendText writes the frame and the field names and hands each
 * value to AppendSingle or AppendElement, which call it again for nested messages. All of them
 * append to one string passed down by reference. A type that is unregistered or has no text form
 * adds nothing, whether it is the outer record or a nested one.
 */
#include "config/records/RecordText.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "config/records/RecordRegistry.h"
#include "config/records/RecordValues.h"

namespace club {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

void AppendText(const Message& record, std::string& out);

// Prefers the name from the registry's tables, which may differ from the proto spelling.
void AppendEnumName(const FieldDescriptor& field, int number, std::string& out) {
  const RecordRegistry::Enum* enumeration = RecordRegistry::Instance().EnumOf(field.enum_type());
  const std::string_view* name = enumeration ? enumeration->NameOf(number) : nullptr;
  // A decoded record never holds an unlisted number; one set by hand prints as the number.
  out += name ? std::string(*name) : std::to_string(number);
}

// Numbers, booleans and enumerations print even when unset, because their getters then return the
// default; strings and messages print only when present. An unset int32 thus gives "id:0", but an
// unset string gives "name:".
void AppendSingle(const Message& m, const FieldDescriptor& f, std::string& out) {
  const Reflection* r = m.GetReflection();
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: out += std::to_string(r->GetInt32(m, &f)); break;
    case FieldDescriptor::CPPTYPE_INT64: out += std::to_string(r->GetInt64(m, &f)); break;
    case FieldDescriptor::CPPTYPE_UINT32: out += std::to_string(r->GetUInt32(m, &f)); break;
    case FieldDescriptor::CPPTYPE_UINT64: out += std::to_string(r->GetUInt64(m, &f)); break;
    case FieldDescriptor::CPPTYPE_FLOAT: out += record_values::FormatFloat(r->GetFloat(m, &f)); break;
    case FieldDescriptor::CPPTYPE_DOUBLE: out += record_values::FormatDouble(r->GetDouble(m, &f)); break;
    case FieldDescriptor::CPPTYPE_BOOL: out += r->GetBool(m, &f) ? "True" : "False"; break;
    case FieldDescriptor::CPPTYPE_ENUM: AppendEnumName(f, r->GetEnumValue(m, &f), out); break;
    case FieldDescriptor::CPPTYPE_STRING:
      if (r->HasField(m, &f)) out += r->GetStringReference(m, &f, nullptr);
      break;
    // Without this test GetMessage would return the default instance, and an absent record would
    // print as a full set of default fields.
    case FieldDescriptor::CPPTYPE_MESSAGE:
      if (r->HasField(m, &f)) AppendText(r->GetMessage(m, &f), out);
      break;
  }
}

// Needs no presence test, as an element below FieldSize exists; i must lie in that range.
void AppendElement(const Message& m, const FieldDescriptor& f, int i, std::string& out) {
  const Reflection* r = m.GetReflection();
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: out += std::to_string(r->GetRepeatedInt32(m, &f, i)); break;
    case FieldDescriptor::CPPTYPE_INT64: out += std::to_string(r->GetRepeatedInt64(m, &f, i)); break;
    case FieldDescriptor::CPPTYPE_UINT32: out += std::to_string(r->GetRepeatedUInt32(m, &f, i)); break;
    case FieldDescriptor::CPPTYPE_UINT64: out += std::to_string(r->GetRepeatedUInt64(m, &f, i)); break;
    case FieldDescriptor::CPPTYPE_FLOAT: out += record_values::FormatFloat(r->GetRepeatedFloat(m, &f, i)); break;
    case FieldDescriptor::CPPTYPE_DOUBLE: out += record_values::FormatDouble(r->GetRepeatedDouble(m, &f, i)); break;
    case FieldDescriptor::CPPTYPE_BOOL: out += r->GetRepeatedBool(m, &f, i) ? "True" : "False"; break;
    case FieldDescriptor::CPPTYPE_ENUM: AppendEnumName(f, r->GetRepeatedEnumValue(m, &f, i), out); break;
    case FieldDescriptor::CPPTYPE_STRING: out += r->GetRepeatedStringReference(m, &f, i, nullptr); break;
    case FieldDescriptor::CPPTYPE_MESSAGE: AppendText(r->GetRepeatedMessage(m, &f, i), out); break;
  }
}

// A record Item with id 5 and tags a and b becomes "[Item]{id:5, tags:[a, b]}". Strings go out
// without quotes or escapes, so the result is for reading and not for parsing back.
void AppendText(const Message& record, std::string& out) {
  const RecordRegistry::Record* type = RecordRegistry::Instance().Of(record.GetDescriptor());
  // For a nested message this return leaves just the field name and its colon, which the caller
  // has already written.
  if (type == nullptr || !type->info->textForm) return;
  out += '[';
  out += type->info->name;
  out += "]{";
  bool first = true;
  // Takes the fields from the registry and not from ListFields, so unset ones are listed too and
  // the order does not depend on field numbers.
  for (const RecordRegistry::Field& field : type->fields) {
    if (!first) out += ", ";
    first = false;
    out += field.info->name;
    out += ':';
    const FieldDescriptor& f = *field.descriptor;
    // An empty list still prints its brackets, as in "tags:[]", which sets it apart from an unset
    // string.
    if (f.is_repeated()) {
      out += '[';
      const int count = record.GetReflection()->FieldSize(record, &f);
      for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        AppendElement(record, f, i, out);
      }
      out += ']';
    } else {
      AppendSingle(record, f, out);
    }
  }
  out += '}';
}

}  // namespace

std::string RecordText::ToText(const Message& record) {
  std::string out;
  AppendText(record, out);
  return out;
}

}  // namespace club
