#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/GroupFileMap.h"
#include "config/GroupTypeTable.h"
#include "config/RecordBytesSink.h"

namespace google::protobuf {
class Message;
}

namespace club {

// Reads a group file's index front to back, checking every length, count and offset against the
// file's size before it reads or allocates anything. Errors are ConfigTableError.
class GroupFileCursor {
 public:
  // `what` and `group` name the thing being read in error texts ("sheet index of 'group'").
  GroupFileCursor(std::istream& stream, std::uint64_t size, std::string_view what, std::string_view group);

  std::uint64_t Position() const { return position_; }
  std::uint64_t Remaining() const { return size_ - position_; }
  void Seek(std::int64_t offset);
  std::uint8_t ReadByte();
  std::uint16_t ReadUInt16();
  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  std::string ReadBytes(std::uint64_t count);
  // A text behind a UInt16 length, at most `maxLength` bytes.
  std::string ReadName16(std::size_t maxLength);
  // A text behind a one-byte length.
  std::string ReadName8();
  // The type-name table: a UInt16 count, then that many one-byte-length names.
  std::vector<std::string> ReadTypeNames();
  // Fails unless `count` items of at least `itemSize` bytes each can still follow.
  void Require(std::uint64_t count, std::uint64_t itemSize, std::string_view items) const;
  [[noreturn]] void Fail(std::string_view reason) const;

 private:
  std::istream& stream_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  std::string_view what_;
  std::string_view group_;
};

// One loaded group file: its open stream, its size at load and its type-name table. Every sheet or
// record of the file holds it, so the stream lives exactly as long as something can still read it.
// A file opened through a file stream is also mapped, and its records are copied from the map.
class ConfigGroupFile {
 public:
  struct RawRecord {
    std::uint16_t typeIndex = 0;
    std::string body;
  };

  ConfigGroupFile(std::shared_ptr<std::istream> stream, std::uint64_t size, std::string groupKey);
  ConfigGroupFile(const ConfigGroupFile&) = delete;
  ConfigGroupFile& operator=(const ConfigGroupFile&) = delete;
  ~ConfigGroupFile();

  const std::shared_ptr<std::istream>& Stream() const { return stream_; }
  std::uint64_t Size() const { return size_; }
  GroupTypeTable& Types() { return types_; }
  const GroupTypeTable& Types() const { return types_; }

  // The record at `offset`: its type index and its body. A negative length, or a record that does
  // not lie wholly inside the file, is a ConfigTableError.
  RawRecord ReadRecord(std::int32_t offset);
  // The same record handed to `visit(typeIndex, body)`, the body a view valid only during the call:
  // it points into the map of the file (where a page the file lost reads as zeros) or, read
  // through the stream, into a buffer that goes when the call returns. Errors as ReadRecord. Should the file
  // lose the bytes under the map during the call, the record is read again through the stream and handed over
  // once more (or that read fails): the last call holds the record.
  template <class Visit>
  void VisitRecord(std::int32_t offset, Visit&& visit) {
    if (VisitMappedRecord(offset, visit)) [[likely]] {
      return;
    }
    const RawRecord record = ReadStreamRecord(offset);
    visit(record.typeIndex, std::string_view(record.body));
  }
  // The record handed to `sink` with its type name (empty for an index outside the table), as
  // VisitRecord hands it over.
  template <class Sink>
  void HandRecordTo(std::int32_t offset, Sink& sink) {
    VisitRecord(offset, [this, &sink](std::uint16_t typeIndex, std::string_view body) {
      sink(body, std::string_view(types_.GetTypeName(typeIndex)));
    });
  }
  // Decodes `body` into a new record like `prototype`; bad data is a ConfigTableError.
  std::unique_ptr<google::protobuf::Message> Decode(const google::protobuf::Message& prototype,
                                                    std::string_view body, std::int32_t offset) const;
  // The record at `offset` decoded as `prototype`'s type when its stored type allows it: stored as
  // that type, or under a name that no record type has. nullptr when it is stored as another type.
  std::unique_ptr<google::protobuf::Message> ReadRecordAs(const google::protobuf::Message& prototype,
                                                          std::int32_t offset);

  // The size of a seekable stream; the stream is left at its start.
  static std::uint64_t MeasureStream(std::istream& stream);

  // Whether records are read from a map of the file (for tests).
  bool ReadsFromMap() const;

 private:
  // Hands the record from the map to `visit`; false when there is no map, the record does not lie
  // wholly inside the file, or the file lost the bytes (the stream then reads it, and words the
  // error).
  template <class Visit>
  bool VisitMappedRecord(std::int32_t offset, Visit& visit) {
    constexpr std::uint64_t kHeadSize = 2 + 4;
    if (map_ == nullptr || map_->Lost() || offset < 0 ||
        static_cast<std::uint64_t>(offset) + kHeadSize > size_) [[unlikely]] {
      return false;
    }
    const char* data = map_->Data();
    const auto* head = reinterpret_cast<const unsigned char*>(data) + offset;
    // Little-endian, as the stream reader reads them.
    const auto typeIndex = static_cast<std::uint16_t>(head[0] | (head[1] << 8));
    const std::uint32_t lengthWord =
        static_cast<std::uint32_t>(head[2]) | (static_cast<std::uint32_t>(head[3]) << 8) |
        (static_cast<std::uint32_t>(head[4]) << 16) | (static_cast<std::uint32_t>(head[5]) << 24);
    const auto length = static_cast<std::int32_t>(lengthWord);
    const std::uint64_t bodyStart = static_cast<std::uint64_t>(offset) + kHeadSize;
    if (length < 0 || static_cast<std::uint64_t>(length) > size_ - bodyStart || map_->Lost()) [[unlikely]] {
      return false;
    }
    visit(typeIndex, std::string_view(data + bodyStart, static_cast<std::size_t>(length)));
    return !map_->Lost();
  }
  RawRecord ReadStreamRecord(std::int32_t offset);

  std::shared_ptr<std::istream> stream_;
  std::uint64_t size_;
  GroupTypeTable types_;
  std::unique_ptr<GroupFileMap> map_;
};

}  // namespace club
