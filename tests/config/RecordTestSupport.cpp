/*
 * Supplies record tests with reference bytes from protoc itself and with printable forms of bytes
 * and fields. ProtocEncode passes text format through files in a temporary folder and returns what
 * protoc wrote. Bytes and Hex convert between byte strings and hex digits, and FieldValue reads a
 * field by name through protobuf reflection. The functions share no state.
 */
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace club::test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::string ProtocEncode(std::string_view typeName, std::string_view textFormat) {
  // mkdtemp overwrites the X characters in place, so this has to be a writable array, not a
  // pointer to a literal.
  char pattern[] = "/tmp/club-protoc-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) {
    ADD_FAILURE() << "no temporary folder";
    return {};
  }
  const std::filesystem::path folder(dir);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before protoc reads it.
  std::ofstream(folder / "in.txt", std::ios::binary) << textFormat;
  // The club. prefix is added here, so callers pass the bare record name.
  const std::string command = std::string("'") + CLUB_PROTOC + "' --encode=club." + std::string(typeName) + " -I '" +
                              CLUB_GENERATED_DIR + "' config/records/Records.proto < '" + (folder / "in.txt").string() +
                              "' > '" + (folder / "out.bin").string() + "' 2> '" + (folder / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  std::string out = ReadFile(folder / "out.bin");
  if (status != 0) {
    ADD_FAILURE() << "protoc failed for " << typeName << ": " << ReadFile(folder / "err.txt");
    out.clear();
  }
  std::filesystem::remove_all(folder);
  return out;
}

std::string Bytes(std::string_view hex) {
  std::string out;
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    // high holds the first digit of a pair and is -1 between pairs: for 0a it becomes 0, then 0 *
    // 16 + 10 gives byte 10.
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Unsigned bytes keep the table index within 0 to 15; a negative char would shift to a negative
  // index.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string FieldValue(const google::protobuf::Message& record, std::string_view fieldName) {
  using google::protobuf::FieldDescriptor;
  const FieldDescriptor* f = record.GetDescriptor()->FindFieldByName(std::string(fieldName));
  // The singular reflection getters below must not be given a repeated field, so such a name, like
  // an unknown one, yields a marker that shows up in the comparison.
  if (f == nullptr || f->is_repeated()) return "<no single field " + std::string(fieldName) + ">";
  const auto* r = record.GetReflection();
  switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: return std::to_string(r->GetInt32(record, f));
    case FieldDescriptor::CPPTYPE_INT64: return std::to_string(r->GetInt64(record, f));
    case FieldDescriptor::CPPTYPE_UINT32: return std::to_string(r->GetUInt32(record, f));
    case FieldDescriptor::CPPTYPE_UINT64: return std::to_string(r->GetUInt64(record, f));
    case FieldDescriptor::CPPTYPE_FLOAT: {
      std::ostringstream s;
      s << r->GetFloat(record, f);
      return s.str();
    }
    case FieldDescriptor::CPPTYPE_DOUBLE: {
      std::ostringstream s;
      s << r->GetDouble(record, f);
      return s.str();
    }
    case FieldDescriptor::CPPTYPE_BOOL: return r->GetBool(record, f) ? "true" : "false";
    case FieldDescriptor::CPPTYPE_ENUM: return std::to_string(r->GetEnumValue(record, f));
    case FieldDescriptor::CPPTYPE_STRING: return r->GetString(record, f);
    case FieldDescriptor::CPPTYPE_MESSAGE: return r->HasField(record, f) ? "<set>" : "<unset>";
  }
  return {};
}

}  // namespace club::test
