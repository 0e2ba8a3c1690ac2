#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/IntKeySheet.h"
#include "config/RecordBytesSink.h"
#include "config/StringKeySheet.h"

namespace google::protobuf {
class Message;
}

namespace club {

struct TransparentStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The index of every loaded sheet group file. Record bodies stay in the files and are read on
// demand; each loaded group keeps its stream alive until the group is removed or the store cleared.
class SheetConfigStore {
 public:
  static SheetConfigStore& Instance();

  SheetConfigStore() = default;
  SheetConfigStore(const SheetConfigStore&) = delete;
  SheetConfigStore& operator=(const SheetConfigStore&) = delete;

  // Reads a sheet group file from its start and returns its group key; nothing when a group of
  // that key is loaded already. A truncated or malformed index is a ConfigTableError, and then no
  // sheet of the file is added.
  std::optional<std::string> Load(std::shared_ptr<std::istream> stream,
                                  std::vector<std::string>* sheetNames = nullptr);
  void Clear();

  // The body of the first record of the key, with its type name (empty when the sheet or key is
  // missing, or the type index is outside the type-name table). Read errors of the number forms
  // reach the caller; the text form logs them and gives nothing.
  std::optional<std::string> GetRecordBytes(std::string_view sheet, std::uint32_t key, std::string& typeName);
  std::optional<std::string> GetRecordBytes(std::string_view sheet, std::int32_t key, std::string& typeName);
  std::optional<std::string> GetRecordBytes(std::string_view sheet, std::string_view key,
                                            std::string& typeName);
  // The same record read in place, for callers that only pass the bytes on (the scripts' raw
  // reads): handed to `sink(body, typeName)` as views valid only during that call, which may point
  // into the file's map (kept for the call, see RecordBytesSink), or false
  // when the sheet or key is missing. Errors as GetRecordBytes. Should the file lose the bytes under
  // its map during the call, the sink is called once more with the record as read through the
  // stream, or that read fails: the last call holds the record, and the text form's false after a
  // call (its read error, logged) means that what the sink got is to be dropped.
  // The number forms are inline: a script reads thousands of records, and the call of the sink
  // should cost no more than the call of a lambda.
  template <class Sink>
  bool ReadRecordBytes(std::string_view sheet, std::uint32_t key, Sink&& sink) {
    const IntKeySheet* found = FindIntSheet(sheet);
    std::int32_t offset = 0;
    if (found == nullptr || !found->FindFirstOffset(key, offset)) [[unlikely]] {
      return false;
    }
    // Held by the read: the sink may run a script's finalizer that drops the sheet (see RecordBytesSink).
    const std::shared_ptr<ConfigGroupFile> file = found->File();
    file->HandRecordTo(offset, sink);
    return true;
  }
  template <class Sink>
  bool ReadRecordBytes(std::string_view sheet, std::int32_t key, Sink&& sink) {
    return ReadRecordBytes(sheet, static_cast<std::uint32_t>(key), sink);
  }
  bool ReadRecordBytes(std::string_view sheet, std::string_view key, RecordBytesSink sink);

  // The first record of the key that can be read as `prototype`'s type; errors are logged and give
  // nullptr.
  std::unique_ptr<google::protobuf::Message> ReadRecord(const google::protobuf::Message& prototype,
                                                        std::string_view sheet, std::uint32_t key);
  std::unique_ptr<google::protobuf::Message> ReadRecord(const google::protobuf::Message& prototype,
                                                        std::string_view sheet, std::int32_t key);
  std::unique_ptr<google::protobuf::Message> ReadRecord(const google::protobuf::Message& prototype,
                                                        std::string_view sheet, std::string_view key);
  // Every record of the key that can be read as `prototype`'s type, in entry order. Errors reach
  // the caller.
  std::vector<std::unique_ptr<google::protobuf::Message>> ReadRecordList(
      const google::protobuf::Message& prototype, std::string_view sheet, std::int32_t key);
  std::vector<std::unique_ptr<google::protobuf::Message>> ReadRecordList(
      const google::protobuf::Message& prototype, std::string_view sheet, std::string_view key);

  template <class T, class Key>
  std::unique_ptr<T> ReadRecord(std::string_view sheet, Key key) {
    return std::unique_ptr<T>(static_cast<T*>(ReadRecord(T::default_instance(), sheet, key).release()));
  }

  void RemoveSheet(std::string_view groupKey, std::string_view sheet);
  // Forgets the group and its sheets and hands back its stream (nullptr for an unknown group).
  std::shared_ptr<std::istream> RemoveGroup(std::string_view groupKey);
  void CollectSheetNames(std::vector<std::string>* names) const;
  // The sheet's keys in stored order; empty for an unknown sheet.
  std::vector<std::uint32_t> EnumerateIntKeys(std::string_view sheet) const;
  std::vector<std::string> EnumerateStringKeys(std::string_view sheet) const;

  bool HasGroup(std::string_view groupKey) const { return groups_.find(groupKey) != groups_.end(); }
  const IntKeySheet* FindIntSheet(std::string_view sheet) const {
    if (lastIntSheet_.sheet != nullptr && lastIntSheet_.name == sheet) [[likely]] {
      return lastIntSheet_.sheet;
    }
    return FindIntSheetByName(sheet);
  }
  const StringKeySheet* FindStringSheet(std::string_view sheet) const;

 private:
  struct Group {
    std::shared_ptr<ConfigGroupFile> file;
    std::vector<std::string> sheetNames;  // by sheet offset; empty where a duplicate was skipped
  };
  template <class Sheet, class Key>
  std::unique_ptr<google::protobuf::Message> ReadFirst(const google::protobuf::Message& prototype,
                                                       const Sheet* sheet, const Key& key);
  template <class Sheet, class Key>
  std::vector<std::unique_ptr<google::protobuf::Message>> ReadAll(const google::protobuf::Message& prototype,
                                                                  const Sheet* sheet, const Key& key);

  using Map = std::equal_to<>;
  std::unordered_map<std::string, Group, TransparentStringHash, Map> groups_;
  std::unordered_map<std::string, IntKeySheet, TransparentStringHash, Map> intSheets_;
  std::unordered_map<std::string, StringKeySheet, TransparentStringHash, Map> stringSheets_;
  std::vector<std::int32_t> offsets_;  // reused by every lookup

  // The sheet found last by each kind of lookup: callers read one sheet many times in a row, and
  // comparing its name costs less than hashing it. Forgotten whenever a sheet is erased.
  template <class Sheet>
  struct LastFound {
    std::string name;
    const Sheet* sheet = nullptr;
  };
  void ForgetLastFound() const;
  const IntKeySheet* FindIntSheetByName(std::string_view sheet) const;
  mutable LastFound<IntKeySheet> lastIntSheet_;
  mutable LastFound<StringKeySheet> lastStringSheet_;
};

}  // namespace club
