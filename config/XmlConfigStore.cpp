/*
 * Keeps the records of xml group files in one map by name, shared by all groups, and a second map
 * from group key to the file and its record names. Load reads only a file's directory and type
 * names; a record's body is read through its file when asked for. Reads raise the record's count,
 * from which RemoveGroup lists the names never read.
 */
#include "config/XmlConfigStore.h"

#include <google/protobuf/message.h>

#include <fmt/format.h>

#include "config/ConfigTableError.h"
#include "platform/engine/Console.h"

namespace club {
namespace {

// Names of an xml group file never exceed the exporter's 1024-byte limit.
constexpr std::size_t kMaxXmlName = 1024;

}  // namespace

XmlConfigStore& XmlConfigStore::Instance() {
  static XmlConfigStore store;
  return store;
}

std::optional<std::string> XmlConfigStore::Load(std::shared_ptr<std::istream> stream,
                                                std::vector<std::string>* recordNames) {
  if (!stream) throw ConfigTableError("xml group file: no stream");
  const std::uint64_t size = ConfigGroupFile::MeasureStream(*stream);
  std::string groupKey;
  {
    // The key comes first in the stream, so a cursor without a key reads it and the main cursor is
    // then made with it.
    GroupFileCursor head(*stream, size, "xml group file", {});
    groupKey = head.ReadName16(kMaxXmlName);
  }
  // A group already loaded is left untouched, and nullopt tells the caller so.
  if (HasGroup(groupKey)) return std::nullopt;

  GroupFileCursor cursor(*stream, size, "xml group file", groupKey);
  // Skips the key and its 2-byte length: a key of 5 bytes puts the count at 7.
  cursor.Seek(2 + static_cast<std::int64_t>(groupKey.size()));
  const std::uint16_t count = cursor.ReadUInt16();
  // The smallest entry is an empty name's 2-byte length and a 4-byte offset. Checked before room
  // is reserved for the count the file claims.
  cursor.Require(count, 2 + 4, "directory entries");
  std::vector<std::pair<std::string, std::int32_t>> directory;
  directory.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string name = cursor.ReadName16(kMaxXmlName);
    const std::int32_t offset = cursor.ReadInt32();
    directory.emplace_back(std::move(name), offset);
  }
  auto file = std::make_shared<ConfigGroupFile>(stream, size, groupKey);
  // The last read from the stream. Both maps are still unchanged, so an exception up to here
  // leaves no half-loaded group.
  file->Types().SetTypeNames(cursor.ReadTypeNames());

  // One name per directory entry, empty at first. A skipped duplicate stays empty, so removing
  // this group can't touch the record that came first.
  Group group{file, std::vector<std::string>(directory.size())};
  for (std::size_t i = 0; i < directory.size(); ++i) {
    auto& [name, offset] = directory[i];
    if (records_.find(name) != records_.end()) {
      engine::Console::LogError(fmt::format("Xml '{0}' is already existed !", name));
      continue;
    }
    records_.emplace(name, XmlRecordEntry{file, offset, 0});
    group.recordNames[i] = name;
    if (recordNames != nullptr) recordNames->push_back(name);
  }
  groups_.emplace(groupKey, std::move(group));
  return groupKey;
}

void XmlConfigStore::Clear() {
  groups_.clear();
  records_.clear();
}

const XmlRecordEntry* XmlConfigStore::Find(std::string_view name) const {
  auto it = records_.find(name);
  return it == records_.end() ? nullptr : &it->second;
}

// Unlike Find, gives an entry that can be changed, so the reads can raise its count.
XmlRecordEntry* XmlConfigStore::FindEntry(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = records_.find(name);
  return it == records_.end() ? nullptr : &it->second;
}

std::optional<std::string> XmlConfigStore::GetRecordBytes(std::string_view name, std::string& typeName) {
  typeName.clear();
  std::optional<std::string> body;
  try {
    if (ReadRecordBytes(name, [&](std::string_view bytes, std::string_view type) {
          // Copies the bytes, so the result outlives the sink call.
          body.emplace(bytes);
          typeName.assign(type);
        })) {
      return body;
    }
  } catch (...) {
    // The sink may have set the type before the failure; the caller must not see it without a
    // body.
    typeName.clear();
    throw;
  }
  return std::nullopt;
}

bool XmlConfigStore::ReadRecordBytes(std::string_view name, RecordBytesSink sink) {
  XmlRecordEntry* entry = FindEntry(name);
  if (entry == nullptr) return false;
  // Counted before the read, so one that throws still counts as read.
  ++entry->readCount;
  // Held by the read: the sink may run a script's finalizer that drops the group (see RecordBytesSink).
  const std::shared_ptr<ConfigGroupFile> file = entry->file;
  file->HandRecordTo(entry->offset, sink);
  return true;
}

std::unique_ptr<google::protobuf::Message> XmlConfigStore::ReadRecord(
    const google::protobuf::Message& prototype, std::string_view name) {
  XmlRecordEntry* entry = FindEntry(name);
  if (entry == nullptr || !entry->file->Stream()) return nullptr;
  ++entry->readCount;
  return entry->file->ReadRecordAs(prototype, entry->offset);
}

std::shared_ptr<std::istream> XmlConfigStore::RemoveGroup(std::string_view groupKey,
                                                          std::vector<std::string>* removed,
                                                          std::vector<std::string>* neverRead) {
  auto group = groups_.find(groupKey);
  if (group == groups_.end()) return nullptr;
  // Keeps the file alive past the erasures below, since its stream is returned at the end.
  const std::shared_ptr<ConfigGroupFile> file = group->second.file;
  bool foreign = false;
  for (const std::string& name : group->second.recordNames) {
    if (name.empty()) continue;
    auto it = records_.find(name);
    if (it == records_.end()) continue;
    // Only records that belong to this group's file are erased.
    if (it->second.file != file) {
      foreign = true;
      continue;
    }
    if (removed != nullptr) removed->push_back(name);
    if (neverRead != nullptr && it->second.readCount == 0) neverRead->push_back(name);
    records_.erase(it);
  }
  if (foreign) {
    engine::Console::LogError(fmt::format("Multi group files contains the same group key '{0}' !", groupKey));
  }
  groups_.erase(group);
  return file->Stream();
}

bool XmlConfigStore::GetGroupRecordNames(std::string_view groupKey, std::vector<std::string>& names) const {
  auto group = groups_.find(groupKey);
  if (group == groups_.end()) return false;
  for (const std::string& name : group->second.recordNames) {
    if (!name.empty()) names.push_back(name);
  }
  return true;
}

void XmlConfigStore::CollectRecordNames(std::vector<std::string>& names) const {
  for (const auto& [name, entry] : records_) names.push_back(name);
}

}  // namespace club
