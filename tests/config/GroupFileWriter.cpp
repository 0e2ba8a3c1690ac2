/*
 * Builds a packed file as one growing string, leaving zeros where a value is not known yet and
 * patching them later. Both writers lay down the index first and note where each entry's offset
 * slot lies; AppendRecords then writes the records behind the type names and fills those slots
 * with the real positions. Slots are kept as byte positions, not pointers, because the string may
 * move its storage as it grows.
 */
#include "tests/config/GroupFileWriter.h"

#include <stdexcept>

namespace club::test {
namespace {

void Append16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void Append32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendName16(std::string& out, std::string_view text) {
  Append16(out, static_cast<std::uint16_t>(text.size()));
  out.append(text);
}

void AppendName8(std::string& out, std::string_view text) {
  // A length of 256 would be stored as 0, and the text would then be read as the fields that
  // follow.
  if (text.size() > 255) throw std::invalid_argument("a one-byte-length name is longer than 255 bytes");
  out.push_back(static_cast<char>(text.size()));
  out.append(text);
}

void AppendTypeNames(std::string& out, const std::vector<std::string>& names) {
  Append16(out, static_cast<std::uint16_t>(names.size()));
  for (const std::string& name : names) AppendName8(out, name);
}

// Appends the records after the index and patches the entry offsets that point at them.
void AppendRecords(WrittenGroup& group, const std::vector<TestRecord>& records,
                   const std::vector<std::pair<std::size_t, TestEntry>>& offsetSlots) {
  group.indexEnd = group.bytes.size();
  for (const TestRecord& record : records) {
    group.recordOffsets.push_back(static_cast<std::int32_t>(group.bytes.size()));
    Append16(group.bytes, record.typeIndex);
    // Minus one stands for the body's real size; other values go out as given, so -2 is written as
    // FE FF FF FF. The body is appended whole either way, which keeps the offsets of later records
    // right.
    const std::int64_t length = record.lengthField >= 0 || record.lengthField < -1
                                    ? record.lengthField
                                    : static_cast<std::int64_t>(record.body.size());
    Append32(group.bytes, static_cast<std::uint32_t>(length));
    group.bytes.append(record.body);
  }
  // Runs after the records, since their positions are known only now. Target 1 becomes the second
  // record's offset, a raw target is stored unchanged, and `at` throws for a record that does not
  // exist.
  for (const auto& [slot, entry] : offsetSlots) {
    const std::int64_t offset =
        entry.rawOffset ? entry.target : group.recordOffsets.at(static_cast<std::size_t>(entry.target));
    PutInt32(group.bytes, slot, static_cast<std::int32_t>(offset));
  }
}

}  // namespace

void PutUInt16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>(value >> 8);
}

void PutInt32(std::string& bytes, std::size_t at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

WrittenGroup WriteSheetGroup(const SheetGroupLayout& layout) {
  WrittenGroup group;
  std::string& out = group.bytes;
  AppendName16(out, layout.groupKey);
  Append16(out, static_cast<std::uint16_t>(layout.sheets.size()));
  const std::size_t offsetTable = out.size();
  for (std::size_t i = 0; i < layout.sheets.size(); ++i) Append32(out, 0);
  std::vector<std::pair<std::size_t, TestEntry>> slots;
  for (std::size_t i = 0; i < layout.sheets.size(); ++i) {
    const TestSheet& sheet = layout.sheets[i];
    // With the key "ab" and two sheets the table starts at 6, its slots lie at 6 and 10, and the
    // first block begins at 14.
    PutInt32(out, offsetTable + 4 * i, static_cast<std::int32_t>(out.size()));
    AppendName16(out, sheet.name);
    // The top bit marks text keys: three such entries give 0x80000003. A `countWord` of zero or
    // more replaces the whole word, mark included.
    const std::uint32_t count =
        static_cast<std::uint32_t>(sheet.entries.size()) | (sheet.stringKeyed ? 0x80000000u : 0u);
    Append32(out, sheet.countWord >= 0 ? static_cast<std::uint32_t>(sheet.countWord) : count);
    for (const TestEntry& entry : sheet.entries) {
      if (sheet.stringKeyed) {
        AppendName8(out, entry.textKey);
      } else {
        Append32(out, entry.key);
      }
      // Taken before the placeholder is appended, so this is the position of its first byte.
      slots.emplace_back(out.size(), entry);
      Append32(out, 0);
    }
  }
  AppendTypeNames(out, layout.typeNames);
  AppendRecords(group, layout.records, slots);
  return group;
}

WrittenGroup WriteXmlGroup(const XmlGroupLayout& layout) {
  WrittenGroup group;
  std::string& out = group.bytes;
  AppendName16(out, layout.groupKey);
  Append16(out, static_cast<std::uint16_t>(layout.directory.size()));
  std::vector<std::pair<std::size_t, TestEntry>> slots;
  for (const TestEntry& entry : layout.directory) {
    AppendName16(out, entry.textKey);
    slots.emplace_back(out.size(), entry);
    Append32(out, 0);
  }
  AppendTypeNames(out, layout.typeNames);
  AppendRecords(group, layout.records, slots);
  return group;
}

}  // namespace club::test
