#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/ConfigGroupFile.h"
#include "config/SheetConfigStore.h"

namespace google::protobuf {
class Message;
}

namespace club {

// One named record of an xml group file.
struct XmlRecordEntry {
  std::shared_ptr<ConfigGroupFile> file;
  std::int32_t offset = 0;
  int readCount = 0;
};

// The index of every loaded xml group file: named records, one per name over all files.
class XmlConfigStore {
 public:
  static XmlConfigStore& Instance();

  // Reads an xml group file from its start and returns its group key; nothing when that group is
  // loaded already. A truncated or malformed index is a ConfigTableError and adds nothing.
  std::optional<std::string> Load(std::shared_ptr<std::istream> stream,
                                  std::vector<std::string>* recordNames = nullptr);
  void Clear();

  // The record's body and type name; nothing (and an empty type name) for an empty or unknown name.
  // Read errors reach the caller.
  std::optional<std::string> GetRecordBytes(std::string_view name, std::string& typeName);
  // The same record read in place, handed to `sink` as views valid only during that call (see
  // RecordBytesSink and SheetConfigStore::ReadRecordBytes); false for an empty or unknown name.
  bool ReadRecordBytes(std::string_view name, RecordBytesSink sink);
  // The record decoded as `prototype`'s type; nullptr when missing or stored as another type.
  // Read and decode errors reach the caller.
  std::unique_ptr<google::protobuf::Message> ReadRecord(const google::protobuf::Message& prototype,
                                                        std::string_view name);
  template <class T>
  std::unique_ptr<T> ReadRecord(std::string_view name) {
    return std::unique_ptr<T>(static_cast<T*>(ReadRecord(T::default_instance(), name).release()));
  }

  // Forgets the group and its records and hands back its stream (nullptr for an unknown group).
  // `removed` receives the names of its records, `neverRead` those of them that were never read.
  std::shared_ptr<std::istream> RemoveGroup(std::string_view groupKey,
                                            std::vector<std::string>* removed = nullptr,
                                            std::vector<std::string>* neverRead = nullptr);
  bool GetGroupRecordNames(std::string_view groupKey, std::vector<std::string>& names) const;
  void CollectRecordNames(std::vector<std::string>& names) const;

  bool HasGroup(std::string_view groupKey) const { return groups_.find(groupKey) != groups_.end(); }
  const XmlRecordEntry* Find(std::string_view name) const;

 private:
  struct Group {
    std::shared_ptr<ConfigGroupFile> file;
    std::vector<std::string> recordNames;  // directory order; empty where a duplicate was skipped
  };
  XmlRecordEntry* FindEntry(std::string_view name);

  std::unordered_map<std::string, Group, TransparentStringHash, std::equal_to<>> groups_;
  std::unordered_map<std::string, XmlRecordEntry, TransparentStringHash, std::equal_to<>> records_;
};

}  // namespace club
