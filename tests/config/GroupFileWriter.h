#pragma once
// Writes the packed table files for tests, well-formed or deliberately broken. Layout: the index
// first (key, counts, offsets, sheet blocks or directory, type-name table), then the records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace club::test {

struct TestRecord {
  std::uint16_t typeIndex = 0;
  std::string body;
  // Written instead of the body's length, to make broken records.
  std::int64_t lengthField = -1;
};

// An entry points at one of the file's records, or (rawOffset) at the byte offset given as `target`.
struct TestEntry {
  std::uint32_t key = 0;
  std::string textKey;
  std::int64_t target = 0;
  bool rawOffset = false;
};

struct TestSheet {
  std::string name;
  bool stringKeyed = false;
  std::vector<TestEntry> entries;
  // Written instead of the real count word.
  std::int64_t countWord = -1;
};

struct SheetGroupLayout {
  std::string groupKey;
  std::vector<TestSheet> sheets;
  std::vector<std::string> typeNames;
  std::vector<TestRecord> records;
};

struct XmlGroupLayout {
  std::string groupKey;
  std::vector<TestEntry> directory;  // textKey is the record name
  std::vector<std::string> typeNames;
  std::vector<TestRecord> records;
};

struct WrittenGroup {
  std::string bytes;
  std::vector<std::int32_t> recordOffsets;
  std::size_t indexEnd = 0;  // first byte after the type-name table
};

WrittenGroup WriteSheetGroup(const SheetGroupLayout& layout);
WrittenGroup WriteXmlGroup(const XmlGroupLayout& layout);

// Little-endian patching of written bytes.
void PutUInt16(std::string& bytes, std::size_t at, std::uint16_t value);
void PutInt32(std::string& bytes, std::size_t at, std::int32_t value);

// Entry helpers.
inline TestEntry Key(std::uint32_t key, int record) {
  return {key, {}, record, false};
}
inline TestEntry Text(std::string key, int record) {
  return {0, std::move(key), record, false};
}

}  // namespace club::test
