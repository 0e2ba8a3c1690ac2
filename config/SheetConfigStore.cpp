/*
 * Keeps the index of sheet group files in memory and answers key lookups by reading single records
 * from the files. Load parses an index, puts its sheets into the number-keyed or text-keyed table
 * and notes their names under the group. A read goes from sheet name to sheet, from key to byte
 * offset, and from offset to a record in the sheet's ConfigGroupFile. Lookups remember the sheet
 * found last and record reads share a scratch vector, so even const lookups change the store, and
 * use from several threads needs a lock around it.
 */
#include "config/SheetConfigStore.h"

#include <google/protobuf/message.h>

#include <fmt/format.h>

#include "config/ConfigTableError.h"
#include "core/log/LogHook.h"
#include "platform/engine/Console.h"

namespace club {
namespace {

constexpr std::size_t kMaxSheetName = 0xFFFF;
// The top bit of the count word tells the kind of key and the other 31 bits hold the count:
// 0x80000003 is three text-keyed entries, 0x00000003 three number-keyed ones.
constexpr std::uint32_t kStringKeyedBit = 0x80000000u;

// Entry i is key i with offsets[i]. Only the key vector chosen by stringKeyed is filled; the other
// stays empty.
struct ParsedSheet {
  std::string name;
  bool stringKeyed = false;
  std::vector<std::uint32_t> intKeys;
  std::vector<std::string> stringKeys;
  std::vector<std::int32_t> offsets;
};

ParsedSheet ReadSheetBlock(GroupFileCursor& cursor) {
  ParsedSheet sheet;
  sheet.name = cursor.ReadName16(kMaxSheetName);
  const std::uint32_t countWord = cursor.ReadUInt32();
  const std::uint32_t count = countWord & ~kStringKeyedBit;
  sheet.stringKeyed = (countWord & kStringKeyedBit) != 0;
  if (sheet.stringKeyed) {
    // The smallest text-keyed entry is a length byte and a four-byte offset, so 1000 entries ask
    // for 5000 bytes. This comes before the reserves, so that a count larger than the file can
    // hold does not first claim the memory.
    cursor.Require(count, 1 + 4, "text-keyed entries");
    sheet.stringKeys.reserve(count);
    sheet.offsets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      sheet.stringKeys.push_back(cursor.ReadName8());
      sheet.offsets.push_back(cursor.ReadInt32());
    }
  } else {
    cursor.Require(count, 4 + 4, "number-keyed entries");
    sheet.intKeys.reserve(count);
    sheet.offsets.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      sheet.intKeys.push_back(cursor.ReadUInt32());
      sheet.offsets.push_back(cursor.ReadInt32());
    }
  }
  return sheet;
}

}  // namespace

SheetConfigStore& SheetConfigStore::Instance() {
  static SheetConfigStore store;
  return store;
}

std::optional<std::string> SheetConfigStore::Load(std::shared_ptr<std::istream> stream,
                                                  std::vector<std::string>* sheetNames) {
  if (!stream) throw ConfigTableError("sheet group file: no stream");
  const std::uint64_t size = ConfigGroupFile::MeasureStream(*stream);
  std::string groupKey;
  {
    // A cursor of its own, since the group key that labels the main cursor is not known until it
    // has been read.
    GroupFileCursor head(*stream, size, "sheet group file", {});
    groupKey = head.ReadName16(kMaxSheetName);
  }
  if (HasGroup(groupKey)) return std::nullopt;

  // The whole index is read before anything is added, so a broken file leaves the tables as they were.
  GroupFileCursor cursor(*stream, size, "sheet group file", groupKey);
  // Skips the two-byte length and the key itself: a key of 5 bytes puts the sheet count at byte 7.
  cursor.Seek(2 + static_cast<std::int64_t>(groupKey.size()));
  const std::uint16_t sheetCount = cursor.ReadUInt16();
  cursor.Require(sheetCount, 4, "sheet offsets");
  std::vector<std::int32_t> sheetOffsets(sheetCount);
  for (auto& offset : sheetOffsets) offset = cursor.ReadInt32();
  std::vector<ParsedSheet> sheets;
  sheets.reserve(sheetCount);
  for (const std::int32_t offset : sheetOffsets) {
    // Sheet blocks are reached by their offsets, so they need not follow each other in the file.
    cursor.Seek(offset);
    sheets.push_back(ReadSheetBlock(cursor));
  }
  auto file = std::make_shared<ConfigGroupFile>(stream, size, groupKey);
  file->Types().SetTypeNames(cursor.ReadTypeNames());

  Group group{file, std::vector<std::string>(sheets.size())};
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    ParsedSheet& parsed = sheets[i];
    // A name is unique across both tables: a number-keyed sheet also blocks a text-keyed one of
    // the same name. The sheet loaded first stays, and the rest of the file is still added.
    if (FindIntSheet(parsed.name) != nullptr || FindStringSheet(parsed.name) != nullptr) {
      engine::Console::LogError(fmt::format("Sheet '{0}' is already existed !", parsed.name));
      continue;
    }
    bool sorted = true;
    if (parsed.stringKeyed) {
      auto [it, added] = stringSheets_.try_emplace(parsed.name, file, std::move(parsed.stringKeys),
                                                   std::move(parsed.offsets));
      sorted = it->second.IsSorted();
    } else {
      auto [it, added] =
          intSheets_.try_emplace(parsed.name, file, std::move(parsed.intKeys), std::move(parsed.offsets));
      sorted = it->second.IsSorted();
    }
    // Only a warning, as lookups do not depend on the file's order. SheetKeyIndex sorts positions
    // instead: keys 5, 2, 5 give the order 1, 0, 2, so 5 is found at entries 0 and 2.
    if (!sorted) {
      engine::Console::LogWarning(fmt::format(
          "Sheet '{0}' of '{1}' is not sorted by key; its keys are indexed anew", parsed.name, groupKey));
    }
    // Set only for a sheet that was added, so a later removal does not take a skipped duplicate
    // for the group's own.
    group.sheetNames[i] = parsed.name;
    if (sheetNames != nullptr) sheetNames->push_back(parsed.name);
  }
  groups_.emplace(groupKey, std::move(group));
  return groupKey;
}

void SheetConfigStore::Clear() {
  // The remembered pointers lead into the tables, so they must go before the sheets do.
  ForgetLastFound();
  groups_.clear();
  intSheets_.clear();
  stringSheets_.clear();
}

// A null pointer alone marks the memory as empty, so the old names may stay; their buffers are
// reused.
void SheetConfigStore::ForgetLastFound() const {
  lastIntSheet_.sheet = nullptr;
  lastStringSheet_.sheet = nullptr;
}

namespace {

template <class Sheet, class Table, class Last>
const Sheet* FindRemembered(const Table& table, std::string_view name, Last& last) {
  // The pointer stays good while more sheets are loaded, because an unordered_map does not move
  // its elements when it grows. Only erasing ends it, hence ForgetLastFound before each erase. A
  // miss is not remembered and leaves the former sheet in place.
  if (last.sheet != nullptr && last.name == name) return last.sheet;
  auto it = table.find(name);
  if (it == table.end()) return nullptr;
  last.name.assign(name);
  last.sheet = &it->second;
  return last.sheet;
}

}  // namespace

const IntKeySheet* SheetConfigStore::FindIntSheetByName(std::string_view sheet) const {
  return FindRemembered<IntKeySheet>(intSheets_, sheet, lastIntSheet_);
}

const StringKeySheet* SheetConfigStore::FindStringSheet(std::string_view sheet) const {
  return FindRemembered<StringKeySheet>(stringSheets_, sheet, lastStringSheet_);
}

namespace {

// A raw read kept by the caller: the body copied out, the type name into `typeName`.
template <class Key>
std::optional<std::string> CopyRecordBytes(SheetConfigStore& store, std::string_view sheet, const Key& key,
                                           std::string& typeName) {
  // Cleared first, so a missing sheet or key does not leave the name from an earlier call.
  typeName.clear();
  std::optional<std::string> body;
  try {
    const bool found = store.ReadRecordBytes(sheet, key, [&](std::string_view bytes, std::string_view type) {
      // The sink can be called twice for one record; emplace and assign replace what the first
      // call left.
      body.emplace(bytes);
      typeName.assign(type);
    });
    if (found) return body;
  } catch (...) {
    typeName.clear();
    throw;
  }
  // A failed text-form read may have handed over what the map held before it failed.
  typeName.clear();
  return std::nullopt;
}

}  // namespace

bool SheetConfigStore::ReadRecordBytes(std::string_view sheet, std::string_view key, RecordBytesSink sink) {
  try {
    const StringKeySheet* found = FindStringSheet(sheet);
    if (found == nullptr) return false;
    const std::optional<std::int32_t> offset = found->TryGetOffset(key);
    if (!offset) return false;
    // Held by the read: the sink may run a script's finalizer that drops the sheet (see RecordBytesSink).
    const std::shared_ptr<ConfigGroupFile> file = found->File();
    file->HandRecordTo(*offset, sink);
    return true;
  } catch (const std::exception& error) {
    // Exceptions thrown by the sink end here too if they derive from std::exception, so a false
    // result does not prove that the key is missing.
    LogHook::Exception(error.what());
    return false;
  }
}

std::optional<std::string> SheetConfigStore::GetRecordBytes(std::string_view sheet, std::uint32_t key,
                                                            std::string& typeName) {
  return CopyRecordBytes(*this, sheet, key, typeName);
}

std::optional<std::string> SheetConfigStore::GetRecordBytes(std::string_view sheet, std::int32_t key,
                                                            std::string& typeName) {
  return CopyRecordBytes(*this, sheet, key, typeName);
}

std::optional<std::string> SheetConfigStore::GetRecordBytes(std::string_view sheet, std::string_view key,
                                                            std::string& typeName) {
  return CopyRecordBytes(*this, sheet, key, typeName);
}

// Tries the key's records in turn and skips those that give nullptr for the prototype's type. An
// exception is different: it ends the search, and later records of the key are not tried.
template <class Sheet, class Key>
std::unique_ptr<google::protobuf::Message> SheetConfigStore::ReadFirst(
    const google::protobuf::Message& prototype, const Sheet* sheet, const Key& key) {
  try {
    if (sheet == nullptr) return nullptr;
    // The vector is a member to keep its capacity between lookups. It must be emptied so that
    // offsets of the former key are not read again, and no second lookup may start while the loop
    // below walks it.
    offsets_.clear();
    if (!sheet->FindOffsets(key, offsets_)) return nullptr;
    for (const std::int32_t offset : offsets_) {
      if (auto record = sheet->File()->ReadRecordAs(prototype, offset)) return record;
    }
  } catch (const std::exception& error) {
    LogHook::Exception(error.what());
  }
  return nullptr;
}

// Unlike ReadFirst it catches nothing, so one record that throws loses the whole list, including
// the records already read.
template <class Sheet, class Key>
std::vector<std::unique_ptr<google::protobuf::Message>> SheetConfigStore::ReadAll(
    const google::protobuf::Message& prototype, const Sheet* sheet, const Key& key) {
  std::vector<std::unique_ptr<google::protobuf::Message>> records;
  if (sheet == nullptr) return records;
  offsets_.clear();
  if (!sheet->FindOffsets(key, offsets_)) return records;
  for (const std::int32_t offset : offsets_) {
    if (auto record = sheet->File()->ReadRecordAs(prototype, offset)) records.push_back(std::move(record));
  }
  return records;
}

std::unique_ptr<google::protobuf::Message> SheetConfigStore::ReadRecord(
    const google::protobuf::Message& prototype, std::string_view sheet, std::uint32_t key) {
  return ReadFirst(prototype, FindIntSheet(sheet), key);
}

std::unique_ptr<google::protobuf::Message> SheetConfigStore::ReadRecord(
    const google::protobuf::Message& prototype, std::string_view sheet, std::int32_t key) {
  // Keys are stored unsigned, so a negative key is looked up by its bit pattern: -1 becomes
  // 4294967295.
  return ReadFirst(prototype, FindIntSheet(sheet), static_cast<std::uint32_t>(key));
}

std::unique_ptr<google::protobuf::Message> SheetConfigStore::ReadRecord(
    const google::protobuf::Message& prototype, std::string_view sheet, std::string_view key) {
  return ReadFirst(prototype, FindStringSheet(sheet), key);
}

std::vector<std::unique_ptr<google::protobuf::Message>> SheetConfigStore::ReadRecordList(
    const google::protobuf::Message& prototype, std::string_view sheet, std::int32_t key) {
  return ReadAll(prototype, FindIntSheet(sheet), static_cast<std::uint32_t>(key));
}

std::vector<std::unique_ptr<google::protobuf::Message>> SheetConfigStore::ReadRecordList(
    const google::protobuf::Message& prototype, std::string_view sheet, std::string_view key) {
  return ReadAll(prototype, FindStringSheet(sheet), key);
}

// Takes the sheet out of the tables but leaves its name in the group. The group still counts as
// loaded, so Load refuses the same group key until RemoveGroup.
void SheetConfigStore::RemoveSheet(std::string_view groupKey, std::string_view sheet) {
  // An empty name would match the slots of skipped duplicates.
  if (sheet.empty()) return;
  auto group = groups_.find(groupKey);
  if (group == groups_.end()) return;
  for (const std::string& name : group->second.sheetNames) {
    if (name != sheet) continue;
    ForgetLastFound();
    // Only the group's own sheet: the name may since have been taken by a sheet of another file.
    if (auto it = intSheets_.find(sheet); it != intSheets_.end() && it->second.File() == group->second.file) {
      intSheets_.erase(it);
    }
    if (auto it = stringSheets_.find(sheet);
        it != stringSheets_.end() && it->second.File() == group->second.file) {
      stringSheets_.erase(it);
    }
    return;
  }
}

std::shared_ptr<std::istream> SheetConfigStore::RemoveGroup(std::string_view groupKey) {
  auto group = groups_.find(groupKey);
  if (group == groups_.end()) return nullptr;
  // A reference of its own: the erases below drop those of the sheets and the group, and the
  // stream is still needed at the end.
  const std::shared_ptr<ConfigGroupFile> file = group->second.file;
  ForgetLastFound();
  bool foreign = false;
  auto removeOwn = [&](auto& table, const std::string& name) {
    auto it = table.find(name);
    if (it == table.end()) return;
    if (it->second.File() == file) {
      table.erase(it);
    } else {
      // The name now belongs to another file. This happens when group A loses "Item" through
      // RemoveSheet, group B then loads an "Item", and A is removed: B's sheet stays and the clash
      // is logged.
      foreign = true;
    }
  };
  for (const std::string& name : group->second.sheetNames) {
    if (name.empty()) continue;
    removeOwn(intSheets_, name);
    removeOwn(stringSheets_, name);
  }
  if (foreign) {
    engine::Console::LogError(fmt::format("Multi group files contains the same group key '{0}' !", groupKey));
  }
  groups_.erase(group);
  return file->Stream();
}

// Appends without clearing what the caller has in the vector, number-keyed sheets first. Within
// each kind the order is that of the hash table, not of loading.
void SheetConfigStore::CollectSheetNames(std::vector<std::string>* names) const {
  if (names == nullptr) return;
  for (const auto& [name, sheet] : intSheets_) names->push_back(name);
  for (const auto& [name, sheet] : stringSheets_) names->push_back(name);
}

std::vector<std::uint32_t> SheetConfigStore::EnumerateIntKeys(std::string_view sheet) const {
  const IntKeySheet* found = FindIntSheet(sheet);
  if (found == nullptr) return {};
  // A copy, so the caller may remove the sheet while going through its keys.
  return {found->Keys().begin(), found->Keys().end()};
}

std::vector<std::string> SheetConfigStore::EnumerateStringKeys(std::string_view sheet) const {
  const StringKeySheet* found = FindStringSheet(sheet);
  if (found == nullptr) return {};
  return {found->Keys().begin(), found->Keys().end()};
}

}  // namespace club
