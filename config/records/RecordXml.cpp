/*
 * Maps records to XML and back with pugixml, led by the XML names and kinds in the registry's
 * field lists. WriteRecord and ReadRecord mirror each other and recurse into nested records, so a
 * change to what goes into an attribute or an element must be made in both. Scalars become text in
 * SingleValue and ElementValue and are read back by SetScalar, with RecordValues supplying the
 * number spellings. The first value that cannot be read ends the whole read, and the error text
 * names its field.
 */
#include "config/records/RecordXml.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <pugixml.hpp>

#include <sstream>

#include "config/records/RecordRegistry.h"
#include "config/records/RecordValues.h"

namespace club {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using Record = RecordRegistry::Record;

const Record* RecordOf(const Message& message) { return RecordRegistry::Instance().Of(message.GetDescriptor()); }

// An unlisted number is written as digits. SetScalar looks up names only, so such a value is
// refused when read back.
std::string EnumName(const FieldDescriptor& field, int number) {
  const RecordRegistry::Enum* enumeration = RecordRegistry::Instance().EnumOf(field.enum_type());
  const std::string_view* name = enumeration ? enumeration->NameOf(number) : nullptr;
  return name ? std::string(*name) : std::to_string(number);
}

// The getters return a default for an absent field, so callers test HasField first. Messages yield
// an empty string here because WriteRecord handles them itself.
std::string SingleValue(const Message& m, const FieldDescriptor& f) {
  const Reflection* r = m.GetReflection();
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return std::to_string(r->GetInt32(m, &f));
    case FieldDescriptor::CPPTYPE_INT64: return std::to_string(r->GetInt64(m, &f));
    case FieldDescriptor::CPPTYPE_UINT32: return std::to_string(r->GetUInt32(m, &f));
    case FieldDescriptor::CPPTYPE_UINT64: return std::to_string(r->GetUInt64(m, &f));
    case FieldDescriptor::CPPTYPE_FLOAT: return record_values::FormatXmlFloat(r->GetFloat(m, &f));
    case FieldDescriptor::CPPTYPE_DOUBLE: return record_values::FormatXmlDouble(r->GetDouble(m, &f));
    case FieldDescriptor::CPPTYPE_BOOL: return r->GetBool(m, &f) ? "true" : "false";
    case FieldDescriptor::CPPTYPE_ENUM: return EnumName(f, r->GetEnumValue(m, &f));
    case FieldDescriptor::CPPTYPE_STRING: return r->GetString(m, &f);
    case FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
  return {};
}

// The list counterpart of SingleValue; i must be below the field's size.
std::string ElementValue(const Message& m, const FieldDescriptor& f, int i) {
  const Reflection* r = m.GetReflection();
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return std::to_string(r->GetRepeatedInt32(m, &f, i));
    case FieldDescriptor::CPPTYPE_INT64: return std::to_string(r->GetRepeatedInt64(m, &f, i));
    case FieldDescriptor::CPPTYPE_UINT32: return std::to_string(r->GetRepeatedUInt32(m, &f, i));
    case FieldDescriptor::CPPTYPE_UINT64: return std::to_string(r->GetRepeatedUInt64(m, &f, i));
    case FieldDescriptor::CPPTYPE_FLOAT: return record_values::FormatXmlFloat(r->GetRepeatedFloat(m, &f, i));
    case FieldDescriptor::CPPTYPE_DOUBLE: return record_values::FormatXmlDouble(r->GetRepeatedDouble(m, &f, i));
    case FieldDescriptor::CPPTYPE_BOOL: return r->GetRepeatedBool(m, &f, i) ? "true" : "false";
    case FieldDescriptor::CPPTYPE_ENUM: return EnumName(f, r->GetRepeatedEnumValue(m, &f, i));
    case FieldDescriptor::CPPTYPE_STRING: return r->GetRepeatedString(m, &f, i);
    case FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
  return {};
}

// A nested record whose type has no XML names cannot be written; it is left out, and skipped when read.
bool HasXml(const FieldDescriptor& f) {
  if (f.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) return true;
  const Record* nested = RecordRegistry::Instance().Of(f.message_type());
  return nested != nullptr && nested->info->xmlForm;
}

// Works in two passes, attributes first and then child elements. An attribute can hold just one
// scalar, so a list or nested record marked as Attribute is written as elements all the same. With
// id 7 and tags a and b, both marked Attribute, an Item becomes <Item
// id="7"><tags>a</tags><tags>b</tags></Item>.
void WriteRecord(const Message& m, const Record& type, pugi::xml_node element) {
  const Reflection* r = m.GetReflection();
  for (const RecordRegistry::Field& field : type.fields) {
    const FieldDescriptor& f = *field.descriptor;
    if (field.info->xmlKind != RecordXmlKind::Attribute || f.is_repeated() || !r->HasField(m, &f)) continue;
    if (f.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) continue;
    // pugixml wants a null-terminated name, which a string_view does not promise, so the name is
    // copied.
    const std::string name(field.info->xmlName);
    element.append_attribute(name.c_str()).set_value(SingleValue(m, f).c_str());
  }
  for (const RecordRegistry::Field& field : type.fields) {
    const FieldDescriptor& f = *field.descriptor;
    // HasXml also guarantees that RecordOf finds the nested type, which the dereferences below
    // rely on.
    if (field.info->xmlKind == RecordXmlKind::None || !HasXml(f)) continue;
    const bool message = f.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE;
    // Single scalars of this kind were dealt with in the first pass.
    if (field.info->xmlKind == RecordXmlKind::Attribute && !message && !f.is_repeated()) continue;
    const std::string name(field.info->xmlName);
    if (f.is_repeated()) {
      const int count = r->FieldSize(m, &f);
      for (int i = 0; i < count; ++i) {
        // A list becomes one sibling element per entry, with no wrapper around them; an empty list
        // leaves no trace.
        pugi::xml_node child = element.append_child(name.c_str());
        if (message) {
          const Message& nested = r->GetRepeatedMessage(m, &f, i);
          WriteRecord(nested, *RecordOf(nested), child);
        } else {
          child.text().set(ElementValue(m, f, i).c_str());
        }
      }
    } else if (r->HasField(m, &f)) {
      // A nested record that is present but empty still gets its element, so its presence survives
      // the trip.
      pugi::xml_node child = element.append_child(name.c_str());
      if (message) {
        const Message& nested = r->GetMessage(m, &f);
        WriteRecord(nested, *RecordOf(nested), child);
      } else {
        child.text().set(SingleValue(m, f).c_str());
      }
    }
  }
}

// Returns false every time, so that a caller can record the error and leave in one statement.
bool Fail(std::string& error, const Message& m, const FieldDescriptor& f, std::string_view text) {
  error = m.GetDescriptor()->name() + "." + f.name() + ": cannot read \"" + std::string(text) + "\"";
  return false;
}

// Sets (or, for a list, appends) one scalar value read from its XML text.
bool SetScalar(Message& m, const FieldDescriptor& f, std::string_view text, std::string& error) {
  const Reflection* r = m.GetReflection();
  // Reflection keeps separate calls for lists and single fields and treats the wrong one as a
  // fatal usage error, hence the choice between Add and Set in each case.
  const bool list = f.is_repeated();
  switch (f.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: {
      const auto v = record_values::ParseInt32(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddInt32(&m, &f, *v) : r->SetInt32(&m, &f, *v);
      return true;
    }
    case FieldDescriptor::CPPTYPE_INT64: {
      const auto v = record_values::ParseInt64(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddInt64(&m, &f, *v) : r->SetInt64(&m, &f, *v);
      return true;
    }
    case FieldDescriptor::CPPTYPE_UINT32: {
      const auto v = record_values::ParseUInt32(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddUInt32(&m, &f, *v) : r->SetUInt32(&m, &f, *v);
      return true;
    }
    case FieldDescriptor::CPPTYPE_UINT64: {
      const auto v = record_values::ParseUInt64(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddUInt64(&m, &f, *v) : r->SetUInt64(&m, &f, *v);
      return true;
    }
    case FieldDescriptor::CPPTYPE_FLOAT: {
      const auto v = record_values::ParseFloat(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddFloat(&m, &f, *v) : r->SetFloat(&m, &f, *v);
      return true;
    }
    case FieldDescriptor::CPPTYPE_DOUBLE: {
      const auto v = record_values::ParseDouble(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddDouble(&m, &f, *v) : r->SetDouble(&m, &f, *v);
      return true;
    }
    case FieldDescriptor::CPPTYPE_BOOL: {
      const auto v = record_values::ParseBool(text);
      if (!v) return Fail(error, m, f, text);
      list ? r->AddBool(&m, &f, *v) : r->SetBool(&m, &f, *v);
      return true;
    }
    // Names must match exactly; unlike numbers, they are not trimmed, so " Red" is not taken for
    // "Red".
    case FieldDescriptor::CPPTYPE_ENUM: {
      const RecordRegistry::Enum* enumeration = RecordRegistry::Instance().EnumOf(f.enum_type());
      const auto v = enumeration ? enumeration->NumberOf(text) : std::nullopt;
      if (!v) {
        error = m.GetDescriptor()->name() + "." + f.name() + ": \"" + std::string(text) + "\" is no value of " +
                (enumeration ? std::string(enumeration->info->name) : f.enum_type()->full_name());
        return false;
      }
      list ? r->AddEnumValue(&m, &f, *v) : r->SetEnumValue(&m, &f, *v);
      return true;
    }
    // Text is stored as it comes, including blanks at either end.
    case FieldDescriptor::CPPTYPE_STRING:
      list ? r->AddString(&m, &f, std::string(text)) : r->SetString(&m, &f, std::string(text));
      return true;
    // Nested records are read by ReadRecord and do not come through here.
    case FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
  return false;
}

// Looks up attributes field by field but takes elements in document order, so list entries keep
// their order even when other elements stand between them. Lists are appended to, so the message
// should be empty at the start; FromXml clears the outer record, and nested ones are new or
// cleared below.
bool ReadRecord(pugi::xml_node element, Message& m, const Record& type, std::string& error) {
  const Reflection* r = m.GetReflection();
  for (const RecordRegistry::Field& field : type.fields) {
    if (field.info->xmlKind != RecordXmlKind::Attribute) continue;
    const FieldDescriptor& f = *field.descriptor;
    if (f.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE || f.is_repeated()) continue;
    const std::string name(field.info->xmlName);
    const pugi::xml_attribute attribute = element.attribute(name.c_str());
    // A missing attribute is a null handle that tests false, and its field stays unset. An
    // attribute that is there but empty does reach SetScalar, where a string accepts it and a
    // number fails.
    if (attribute && !SetScalar(m, f, attribute.value(), error)) return false;
  }
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    // Comments and loose text between elements are passed over.
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = child.name();
    const RecordRegistry::Field* match = nullptr;
    for (const RecordRegistry::Field& field : type.fields) {
      // Fields of kind None are ruled out before the names are compared, so they can never be
      // matched. When two fields share an XML name, the first declared one wins.
      if (field.info->xmlKind != RecordXmlKind::None && field.info->xmlName == name) {
        match = &field;
        break;
      }
    }
    if (match == nullptr) continue;  // elements of no field are skipped, as attributes of none are
    const FieldDescriptor& f = *match->descriptor;
    // Must come before RecordOf is dereferenced below, which would be null for an unregistered
    // nested type.
    if (!HasXml(f)) continue;
    if (f.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      Message* nested = nullptr;
      if (f.is_repeated()) {
        nested = r->AddMessage(&m, &f);
      } else {
        nested = r->MutableMessage(&m, &f);
        nested->Clear();  // a repeated element of a single record: the last one holds
      }
      if (!ReadRecord(child, *nested, *RecordOf(*nested), error)) return false;
    } else if (match->info->xmlKind == RecordXmlKind::Element || f.is_repeated()) {
      // An element without text gives an empty string: a string field is then set to empty, while
      // a number is an error. A single scalar marked as Attribute is ignored when it turns up as
      // an element, since WriteRecord never puts it there.
      if (!SetScalar(m, f, child.text().get(), error)) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> RecordXml::ToXml(const Message& record, std::string* error) {
  const Record* type = RecordOf(record);
  if (type == nullptr || !type->info->xmlForm) {
    if (error != nullptr) *error = record.GetDescriptor()->name() + " has no XML form";
    return std::nullopt;
  }
  pugi::xml_document document;
  // pugixml would otherwise add a declaration of its own that does not state the encoding.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("utf-8");
  const std::string name(type->info->name);
  // The root carries the record's type name, which FromXml compares before it reads any field.
  WriteRecord(record, *type, document.append_child(name.c_str()));
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool RecordXml::FromXml(std::string_view xml, Message& record, std::string* error) {
  // Happens before the parse, so xml must not be a view of a string held by this record.
  record.Clear();
  std::string why;
  const Record* type = RecordOf(record);
  pugi::xml_document document;
  // The order of the chain matters: the type is known to be non-null before its name is compared,
  // and the document has parsed before its root is looked at. Each failing step sets its own
  // message and falls through to the shared cleanup.
  if (type == nullptr || !type->info->xmlForm) {
    why = record.GetDescriptor()->name() + " has no XML form";
  } else if (const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size()); !parsed) {
    why = std::string("XML not well-formed: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
  } else if (document.document_element().name() != type->info->name) {
    why = "the root element is not " + std::string(type->info->name);
  } else if (ReadRecord(document.document_element(), record, *type, why)) {
    return true;
  }
  // ReadRecord may have filled some fields before it failed; callers get an empty record and not
  // half of one.
  record.Clear();
  if (error != nullptr) *error = std::move(why);
  return false;
}

}  // namespace club
