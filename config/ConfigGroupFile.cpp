/*
 * Reads configuration records from a group file by byte offset and decodes them into protobuf
 * messages. ReadRecord first tries the mapped file, and if that delivers nothing it reads the
 * record through a GroupFileCursor on the stream. The cursor tracks its position and checks reads
 * against the given file size, so a length that runs past the end becomes a ConfigTableError. The
 * stream's position is shared state, so a record read seeks first.
 */
#include "config/ConfigGroupFile.h"

#include <google/protobuf/message.h>

#include "config/ConfigTableError.h"
#include "config/GroupFileMap.h"
#include "config/records/RecordCodec.h"
#include "core/app/ConfigStreamReader.h"

namespace club {

GroupFileCursor::GroupFileCursor(std::istream& stream, std::uint64_t size, std::string_view what,
                                 std::string_view group)
    : stream_(stream), size_(size), what_(what), group_(group) {}

// Always throws, so the checks that use it need no return after it. For a record at offset 0 of a
// 100-byte group 'g' whose length field holds -3, the text is "record of 'g': negative record
// length -3 (at byte 6 of 100)", byte 6 being just past the two header fields.
void GroupFileCursor::Fail(std::string_view reason) const {
  std::string text(what_);
  if (!group_.empty()) text.append(" of '").append(group_).append("'");
  throw ConfigTableError(text + ": " + std::string(reason) + " (at byte " + std::to_string(position_) +
                         " of " + std::to_string(size_) + ")");
}

void GroupFileCursor::Require(std::uint64_t count, std::uint64_t itemSize, std::string_view items) const {
  // Dividing what remains avoids the overflow that count * itemSize could cause. With 10 bytes
  // left and items of 4, 10 / 4 gives 2, so a count of 3 is refused. An item size of 0 skips the
  // division.
  if (itemSize != 0 && count > Remaining() / itemSize) {
    Fail(std::to_string(count) + " " + std::string(items) + " cannot fit in the rest of the file");
  }
}

void GroupFileCursor::Seek(std::int64_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) > size_) {
    Fail("offset " + std::to_string(offset) + " lies outside the file");
  }
  // An earlier read that ran into the end leaves the fail bit set, and seekg does nothing while it
  // is.
  stream_.clear();
  stream_.seekg(static_cast<std::streamoff>(offset));
  if (!stream_) Fail("cannot seek to " + std::to_string(offset));
  position_ = static_cast<std::uint64_t>(offset);
}

std::uint8_t GroupFileCursor::ReadByte() {
  return static_cast<std::uint8_t>(ReadBytes(1)[0]);
}

std::uint16_t GroupFileCursor::ReadUInt16() {
  Require(1, 2, "bytes of a 16-bit number");
  const std::uint16_t value = ConfigStreamReader::ReadUInt16(stream_);
  position_ += 2;
  return value;
}

std::int32_t GroupFileCursor::ReadInt32() {
  Require(1, 4, "bytes of a 32-bit number");
  const std::int32_t value = ConfigStreamReader::ReadInt32(stream_);
  position_ += 4;
  return value;
}

std::uint32_t GroupFileCursor::ReadUInt32() {
  Require(1, 4, "bytes of a 32-bit number");
  const std::uint32_t value = ConfigStreamReader::ReadUInt32(stream_);
  position_ += 4;
  return value;
}

std::string GroupFileCursor::ReadBytes(std::uint64_t count) {
  // Tested before the string is allocated, so a damaged length cannot ask for more memory than the
  // file has bytes.
  if (count > Remaining()) {
    Fail(std::to_string(count) + " bytes wanted, " + std::to_string(Remaining()) + " left");
  }
  std::string bytes(static_cast<std::size_t>(count), '\0');
  if (count > 0) {
    stream_.read(bytes.data(), static_cast<std::streamsize>(count));
    if (stream_.gcount() != static_cast<std::streamsize>(count)) Fail("the stream ended early");
  }
  position_ += count;
  return bytes;
}

std::string GroupFileCursor::ReadName16(std::size_t maxLength) {
  const std::uint16_t length = ReadUInt16();
  if (length > maxLength) {
    Fail("a name of " + std::to_string(length) + " bytes is longer than " + std::to_string(maxLength));
  }
  return ReadBytes(length);
}

std::string GroupFileCursor::ReadName8() {
  return ReadBytes(ReadByte());
}

std::vector<std::string> GroupFileCursor::ReadTypeNames() {
  const std::uint16_t count = ReadUInt16();
  // Each name takes at least its one length byte, so there cannot be more names than remaining
  // bytes.
  Require(count, 1, "type names");
  std::vector<std::string> names;
  names.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) names.push_back(ReadName8());
  return names;
}

ConfigGroupFile::ConfigGroupFile(std::shared_ptr<std::istream> stream, std::uint64_t size,
                                 std::string groupKey)
    : stream_(std::move(stream)), size_(size), types_(std::move(groupKey)) {
  // A null stream is accepted here and raises an error once ReadStreamRecord needs it.
  if (stream_) map_ = GroupFileMap::Open(*stream_, size_);
}

ConfigGroupFile::~ConfigGroupFile() = default;

bool ConfigGroupFile::ReadsFromMap() const {
  return map_ != nullptr && !map_->Lost();
}

ConfigGroupFile::RawRecord ConfigGroupFile::ReadRecord(std::int32_t offset) {
  RawRecord mapped;
  auto copy = [&mapped](std::uint16_t typeIndex, std::string_view body) {
    mapped.typeIndex = typeIndex;
    mapped.body.assign(body);
  };
  if (VisitMappedRecord(offset, copy)) return mapped;
  return ReadStreamRecord(offset);
}

ConfigGroupFile::RawRecord ConfigGroupFile::ReadStreamRecord(std::int32_t offset) {
  if (!stream_) throw ConfigTableError("the group '" + types_.GroupKey() + "' has no stream");
  GroupFileCursor cursor(*stream_, size_, "record", types_.GroupKey());
  cursor.Seek(offset);
  RawRecord record;
  record.typeIndex = cursor.ReadUInt16();
  const std::int32_t length = cursor.ReadInt32();
  // Refused before the cast below, which would turn -1 into the largest 64-bit number.
  if (length < 0) cursor.Fail("negative record length " + std::to_string(length));
  record.body = cursor.ReadBytes(static_cast<std::uint64_t>(length));
  return record;
}

std::unique_ptr<google::protobuf::Message> ConfigGroupFile::Decode(const google::protobuf::Message& prototype,
                                                                   std::string_view body,
                                                                   std::int32_t offset) const {
  // New() makes an empty message of the prototype's own type, and the unique_ptr frees it if
  // decoding throws.
  std::unique_ptr<google::protobuf::Message> record(prototype.New());
  std::string error;
  if (!RecordCodec::Decode(body, *record, &error)) {
    throw ConfigTableError("cannot decode the " + prototype.GetDescriptor()->name() + " at " +
                           std::to_string(offset) + " of '" + types_.GroupKey() + "': " + error);
  }
  return record;
}

std::unique_ptr<google::protobuf::Message> ConfigGroupFile::ReadRecordAs(
    const google::protobuf::Message& prototype, std::int32_t offset) {
  RawRecord raw = ReadRecord(offset);
  // An index that resolves to null does not stop the read: decoding goes ahead with the prototype.
  // A known but different type returns null, which callers must tell apart from the
  // ConfigTableError thrown for damaged data.
  const RecordRegistry::Record* stored = types_.ResolveType(raw.typeIndex);
  if (stored != nullptr && stored->descriptor != prototype.GetDescriptor()) return nullptr;
  return Decode(prototype, raw.body, offset);
}

// Finds the size by seeking to the end and leaves the stream rewound to its start. A failed tellg
// gives -1, which the check on end catches.
std::uint64_t ConfigGroupFile::MeasureStream(std::istream& stream) {
  stream.clear();
  stream.seekg(0, std::ios::end);
  const std::streamoff end = stream.tellg();
  stream.seekg(0, std::ios::beg);
  if (!stream || end < 0) throw ConfigTableError("the configuration stream cannot be measured");
  return static_cast<std::uint64_t>(end);
}

}  // namespace club
