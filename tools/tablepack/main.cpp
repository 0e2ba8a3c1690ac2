// tablepack: writes a packed table group file from its readable source, a JSON document whose
// records are given in protobuf text form:
//   {"kind": "xml", "group": "xml_group.dat",
//    "records": [{"name": "panel_config", "type": "ConfUIInfo", "text": "canvas_count: 3"}]}
//   {"kind": "sheet", "group": "xmlsheet_group.dat",
//    "sheets": [{"name": "...", "keys": "number" | "text",
//                "entries": [{"key": 1, "type": "PBItem", "text": ["id: 1", "name: \"x\""]}]}]}
// "text" may be one string or a list of lines. Entries are written sorted by key (ordinally, equal
// keys in source order), as the exporter does.
//
// Usage: tablepack SOURCE.json OUTPUT.dat
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/records/RecordCodec.h"
#include "config/records/RecordRegistry.h"

namespace {

using nlohmann::json;

// Turns one JSON document into a packed group file held in memory, then writes it out through a
// temporary file. PackXml and PackSheets write the index and leave a four-byte zero slot wherever
// a record offset belongs, handing each record to a Packer that encodes and keeps it. Finish must
// come last: it appends the type names and the record bodies, and only then are the offsets known
// and the slots filled. Offsets count from the start of the file, so nothing may be put in front
// of the index afterwards.
class Packer {
 public:
  // Returns the position of a type name, adding it on first use. Records of types A, B, A get 0,
  // 1, 0, and the name table holds just A and B.
  std::uint16_t TypeIndex(const std::string& type) {
    auto it = std::find(types_.begin(), types_.end(), type);
    if (it != types_.end()) return static_cast<std::uint16_t>(it - types_.begin());
    // Finish stores the length of a type name in one byte.
    if (type.size() > 255) throw std::runtime_error("type name longer than 255 bytes: " + type);
    types_.push_back(type);
    return static_cast<std::uint16_t>(types_.size() - 1);
  }

  // Encodes a record and returns its index among the records to append.
  std::size_t AddRecord(const json& source) {
    const std::string type = source.at("type").get<std::string>();
    std::unique_ptr<google::protobuf::Message> record = club::RecordRegistry::Instance().Create(type);
    if (!record) throw std::runtime_error("no record type named " + type);
    std::string text;
    // A record without "text" is parsed from an empty string, which gives a message with no fields
    // set.
    const json& body = source.contains("text") ? source.at("text") : json("");
    if (body.is_array()) {
      for (const auto& line : body) text += line.get<std::string>() + "\n";
    } else {
      text = body.get<std::string>();
    }
    if (!google::protobuf::TextFormat::ParseFromString(text, record.get())) {
      throw std::runtime_error("the text of a " + type + " record does not parse: " + text);
    }
    records_.push_back({TypeIndex(type), club::RecordCodec::Encode(*record)});
    return records_.size() - 1;
  }

  // The index so far, then the type names, then the records; patches the offset slots.
  std::string Finish(std::string index, const std::vector<std::pair<std::size_t, std::size_t>>& slots) {
    Append16(index, static_cast<std::uint16_t>(types_.size()));
    for (const std::string& type : types_) {
      index.push_back(static_cast<char>(type.size()));
      index += type;
    }
    std::vector<std::uint32_t> offsets;
    for (const auto& [typeIndex, body] : records_) {
      // The offset is taken before the type index is appended, so it points at the record's
      // header: two bytes of type index and four of body size, then the body.
      offsets.push_back(CheckedOffset(index.size()));
      Append16(index, typeIndex);
      Append32(index, static_cast<std::uint32_t>(body.size()));
      index += body;
    }
    // The loop checks only where records start; this also bounds the end of the last body.
    CheckedOffset(index.size());
    for (const auto& [slot, record] : slots) Put32(index, slot, offsets.at(record));
    return index;
  }

  // Low byte first: 0x0102 is written as 02 01.
  static void Append16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
  }
  static void Append32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  // Overwrites four bytes already in the string, low byte first; the slot must have been appended
  // before.
  static void Put32(std::string& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  static void AppendName16(std::string& out, const std::string& name) {
    if (name.size() > 0xFFFF) throw std::runtime_error("name longer than 65535 bytes");
    Append16(out, static_cast<std::uint16_t>(name.size()));
    out += name;
  }
  // Keeps offsets within the positive range of a signed 32-bit integer.
  static std::uint32_t CheckedOffset(std::size_t offset) {
    if (offset > 0x7FFFFFFF) throw std::runtime_error("the group file grows past 2 GB");
    return static_cast<std::uint32_t>(offset);
  }

 private:
  // In order of first use; a position here is the type index stored with a record, so entries must
  // not be reordered.
  std::vector<std::string> types_;
  std::vector<std::pair<std::uint16_t, std::string>> records_;
};

// Writes the group name, the record count, then a name and an offset slot per record. With group
// "g" and one record "a" of type "T", the slot lies at byte 8, the index ends at 12, the type
// table takes four bytes, and the slot receives 16.
std::string PackXml(const json& source) {
  Packer packer;
  std::string out;
  const std::string group = source.at("group").get<std::string>();
  if (group.size() > 1024) throw std::runtime_error("group key longer than 1024 bytes");
  Packer::AppendName16(out, group);
  const json& records = source.at("records");
  Packer::Append16(out, static_cast<std::uint16_t>(records.size()));
  std::vector<std::pair<std::size_t, std::size_t>> slots;
  for (const json& record : records) {
    const std::string name = record.at("name").get<std::string>();
    if (name.size() > 1024) throw std::runtime_error("record name longer than 1024 bytes: " + name);
    Packer::AppendName16(out, name);
    // The slot's position is noted before its zero bytes are appended.
    slots.emplace_back(out.size(), packer.AddRecord(record));
    Packer::Append32(out, 0);
  }
  return packer.Finish(std::move(out), slots);
}

// Differs from PackXml by a table of sheet offsets after the sheet count. With group "g" and two
// sheets, the table starts at byte 5 and the first sheet at 13.
std::string PackSheets(const json& source) {
  Packer packer;
  std::string out;
  Packer::AppendName16(out, source.at("group").get<std::string>());
  const json& sheets = source.at("sheets");
  Packer::Append16(out, static_cast<std::uint16_t>(sheets.size()));
  const std::size_t offsetTable = out.size();
  for (std::size_t i = 0; i < sheets.size(); ++i) Packer::Append32(out, 0);
  std::vector<std::pair<std::size_t, std::size_t>> slots;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const json& sheet = sheets[i];
    // A sheet's own offset is known as soon as its turn comes, so it is patched here rather than
    // in Finish.
    Packer::Put32(out, offsetTable + 4 * i, Packer::CheckedOffset(out.size()));
    Packer::AppendName16(out, sheet.at("name").get<std::string>());
    const bool textKeys = sheet.at("keys").get<std::string>() == "text";
    // A copy, because the source is const and sorting works in place.
    std::vector<json> entries = sheet.at("entries").get<std::vector<json>>();
    // Text keys compare byte by byte, so "10" comes before "9"; numeric keys put 9 before 10. The
    // stable sort keeps equal keys in source order.
    std::stable_sort(entries.begin(), entries.end(), [textKeys](const json& a, const json& b) {
      if (textKeys) return a.at("key").get<std::string>() < b.at("key").get<std::string>();
      return a.at("key").get<std::uint32_t>() < b.at("key").get<std::uint32_t>();
    });
    // The top bit of the count marks text keys: three entries give 0x80000003 with text keys and 3
    // with numeric ones.
    Packer::Append32(out, static_cast<std::uint32_t>(entries.size()) | (textKeys ? 0x80000000u : 0u));
    for (const json& entry : entries) {
      if (textKeys) {
        const std::string key = entry.at("key").get<std::string>();
        if (key.size() > 255) throw std::runtime_error("text key longer than 255 bytes: " + key);
        out.push_back(static_cast<char>(key.size()));
        out += key;
      } else {
        Packer::Append32(out, entry.at("key").get<std::uint32_t>());
      }
      slots.emplace_back(out.size(), packer.AddRecord(entry));
      Packer::Append32(out, 0);
    }
  }
  return packer.Finish(std::move(out), slots);
}

}  // namespace

// Returns 2 for a wrong argument count and 1 for a failure while reading, packing or writing.
// Packing finishes before the output is touched, so a bad source leaves an existing file as it
// was.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tablepack SOURCE.json OUTPUT.dat\n";
    return 2;
  }
  try {
    std::ifstream input(argv[1]);
    if (!input) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const json source = json::parse(input);
    const std::string kind = source.at("kind").get<std::string>();
    const std::string packed = kind == "xml"     ? PackXml(source)
                               : kind == "sheet" ? PackSheets(source)
                                                 : throw std::runtime_error("kind must be xml or sheet");
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output.parent_path());
    // Writing beside the target and renaming at the end keeps a half-written file from taking the
    // output's name.
    const std::filesystem::path temporary = output.string() + ".tmp";
    {
      // The inner scope closes the file before the rename.
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file.write(packed.data(), static_cast<std::streamsize>(packed.size()));
      // A failed open or write leaves the stream in a failed state, so this one test catches those
      // too.
      if (!file.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, output);
  } catch (const std::exception& error) {
    std::cerr << "tablepack: " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
