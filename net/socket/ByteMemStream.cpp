#include "net/socket/ByteMemStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "core/log/LogHook.h"

namespace club {

namespace {

int CheckedCapacity(int capacity) {
  if (capacity < 0) throw std::invalid_argument("stream capacity must not be negative");
  return capacity;
}

}  // namespace

ByteMemStream::ByteMemStream(bool isReading) : ByteMemStream(DefaultCapacity, isReading) {}

ByteMemStream::ByteMemStream(int capacity, bool isReading)
    : MemStreamBase(isReading),
      buffer_(static_cast<std::size_t>(CheckedCapacity(capacity))),
      position_(HeaderSize),
      end_(capacity) {}

ByteMemStream::ByteMemStream(Bytes bytes)
    : MemStreamBase(true), buffer_(std::move(bytes)), position_(0), end_(static_cast<int>(buffer_.size())) {}

ByteMemStream::ByteMemStream(std::span<const std::uint8_t> source, int count, int offset)
    : MemStreamBase(true),
      buffer_(static_cast<std::size_t>(CheckedCapacity(count))),
      position_(HeaderSize),
      end_(count) {
  if (offset < 0) throw std::invalid_argument("source offset must not be negative");
  if (static_cast<std::size_t>(offset) < source.size()) {
    const std::size_t n = std::min(buffer_.size(), source.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer_.data(), source.data() + offset, n);
  }
}

ByteMemStream::ByteMemStream(std::span<const std::uint8_t> source, int count, bool fromStart)
    : MemStreamBase(true),
      buffer_(static_cast<std::size_t>(CheckedCapacity(count))),
      position_(fromStart ? 0 : HeaderSize),
      end_(count) {
  std::memcpy(buffer_.data(), source.data(), std::min(buffer_.size(), source.size()));
}

ByteMemStream::ByteMemStream(ByteMemStream&& other) noexcept
    : MemStreamBase(std::move(other)),
      buffer_(std::exchange(other.buffer_, Bytes())),
      position_(std::exchange(other.position_, HeaderSize)),
      end_(std::exchange(other.end_, 0)),
      movedFrom_(std::exchange(other.movedFrom_, 0)),
      movedTo_(std::exchange(other.movedTo_, 0)) {}

ByteMemStream& ByteMemStream::operator=(ByteMemStream&& other) noexcept {
  if (this != &other) {
    MemStreamBase::operator=(std::move(other));
    buffer_ = std::exchange(other.buffer_, Bytes());
    position_ = std::exchange(other.position_, HeaderSize);
    end_ = std::exchange(other.end_, 0);
    movedFrom_ = std::exchange(other.movedFrom_, 0);
    movedTo_ = std::exchange(other.movedTo_, 0);
  }
  return *this;
}

void ByteMemStream::SettleMove() {
  const std::int64_t count = static_cast<std::int64_t>(end_) - movedTo_;
  const std::int64_t size = static_cast<std::int64_t>(buffer_.size());
  if (count > 0 && movedTo_ >= 0 && movedFrom_ > 0 && movedFrom_ + count <= size && movedTo_ + count <= size) {
    std::memmove(buffer_.data() + movedTo_, buffer_.data() + movedFrom_, static_cast<std::size_t>(count));
  }
  movedFrom_ = 0;
}

int ByteMemStream::ContentLength() const {
  const int length = isReading_ ? end_ - HeaderSize : position_ - HeaderSize;
  return std::max(length, 0);
}

int ByteMemStream::RemainingBytes() const {
  return ContentLength() - position_ + HeaderSize;
}

void ByteMemStream::CheckRead(std::int64_t count) const {
  const std::int64_t limit = std::min<std::int64_t>(end_, static_cast<std::int64_t>(buffer_.size()));
  if (count < 0 || position_ < 0 || position_ + count > limit) {
    throw StreamError("read of " + std::to_string(count) + " bytes at position " + std::to_string(position_) +
                      " passes the content end " + std::to_string(limit));
  }
}

void ByteMemStream::CheckWrite(std::int64_t count) const {
  if (count < 0 || position_ < 0 || position_ + count > static_cast<std::int64_t>(buffer_.size())) {
    throw StreamError("write of " + std::to_string(count) + " bytes at position " +
                      std::to_string(position_) + " passes the buffer end " + std::to_string(buffer_.size()));
  }
}

void ByteMemStream::CheckRange(std::span<std::uint8_t> bytes, int offset, int count) {
  if (offset < 0 || count < 0 ||
      static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bytes.size()) {
    throw StreamError("range of " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                      " lies outside an array of " + std::to_string(bytes.size()));
  }
}

std::uint64_t ByteMemStream::ReadLittle(int size) {
  Settle();
  CheckRead(size);
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | buffer_[static_cast<std::size_t>(position_ + i)];
  }
  position_ += size;
  return value;
}

void ByteMemStream::WriteLittle(std::uint64_t value, int size) {
  Settle();
  CheckWrite(size);
  for (int i = 0; i < size; ++i) {
    buffer_[static_cast<std::size_t>(position_ + i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  position_ += size;
}

void ByteMemStream::SerialDouble(double& value) {
  if (isReading_) {
    value = std::bit_cast<double>(ReadLittle(8));
  } else {
    WriteLittle(std::bit_cast<std::uint64_t>(value), 8);
  }
}

void ByteMemStream::SerialBool(bool& value) {
  std::uint8_t byte = value ? 1 : 0;
  SerialByte(byte);
  if (isReading_) value = byte != 0;
}

void ByteMemStream::SerialFlag(bool& value) {
  std::uint8_t byte = value ? 1 : 0;
  SerialByte(byte);
  if (isReading_) value = byte != 0;
}

void ByteMemStream::SerialInt32(std::int32_t& value) {
  if (isReading_) {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittle(4)));
  } else {
    WriteLittle(static_cast<std::uint32_t>(value), 4);
  }
}

void ByteMemStream::SerialUInt32(std::uint32_t& value) {
  if (isReading_) {
    value = static_cast<std::uint32_t>(ReadLittle(4));
  } else {
    WriteLittle(value, 4);
  }
}

void ByteMemStream::SerialFloat(float& value) {
  if (isReading_) {
    value = std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittle(4)));
  } else {
    WriteLittle(std::bit_cast<std::uint32_t>(value), 4);
  }
}

void ByteMemStream::SerialUInt64(std::uint64_t& value) {
  if (isReading_) {
    value = ReadLittle(8);
  } else {
    WriteLittle(value, 8);
  }
}

void ByteMemStream::SerialInt16(std::int16_t& value) {
  if (isReading_) {
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadLittle(2)));
  } else {
    WriteLittle(static_cast<std::uint16_t>(value), 2);
  }
}

void ByteMemStream::SerialUInt16(std::uint16_t& value) {
  if (isReading_) {
    value = static_cast<std::uint16_t>(ReadLittle(2));
  } else {
    WriteLittle(value, 2);
  }
}

void ByteMemStream::SerialByte(std::uint8_t& value) {
  if (isReading_) {
    value = static_cast<std::uint8_t>(ReadLittle(1));
  } else {
    WriteLittle(value, 1);
  }
}

void ByteMemStream::SerialPB(Bytes& memory) {
  if (isReading_) {
    const int start = position_;
    std::int32_t length = 0;
    SerialInt32(length);
    if (length < 0 || length > RemainingBytes()) {
      position_ = start;
      throw StreamError("protobuf length " + std::to_string(length) + " passes the content end");
    }
    memory.resize(static_cast<std::size_t>(length));
    SerialBytes(memory, 0, length);
  } else {
    if (memory.size() > static_cast<std::size_t>(INT32_MAX)) throw StreamError("protobuf payload too long");
    CheckWrite(4 + static_cast<std::int64_t>(memory.size()));
    std::int32_t length = static_cast<std::int32_t>(memory.size());
    SerialInt32(length);
    SerialBytes(memory, 0, length);
  }
}

void ByteMemStream::SerialUnicode(std::u16string& value) {
  if (isReading_) {
    value.clear();
    std::uint32_t count = 0;
    SerialUInt32(count);
    if (static_cast<std::int64_t>(count) > RemainingBytes()) {
      throw StreamError("unicode str outof stream, " + std::to_string(count) + " > " +
                        std::to_string(ContentLength()) + " - " + std::to_string(Position()));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint16_t unit = 0;
      SerialUInt16(unit);
      value.push_back(static_cast<char16_t>(unit));
    }
  } else {
    std::uint32_t count = static_cast<std::uint32_t>(value.size());
    SerialUInt32(count);
    for (char16_t unit : value) {
      std::uint16_t u = unit;
      SerialUInt16(u);
    }
  }
}

void ByteMemStream::SerialString(std::string& value) {
  if (isReading_) {
    std::int32_t count = 0;
    SerialInt32(count);
    if (count < 0 || count > RemainingBytes()) {
      LogHook::Error("Serial String: strLen " + std::to_string(count) + " totalLen " +
                     std::to_string(ContentLength()) + " pos " + std::to_string(Position()));
      throw StreamError("str out of strm");
    }
    std::string text(static_cast<std::size_t>(count), '\0');
    SerialBytes({reinterpret_cast<std::uint8_t*>(text.data()), text.size()}, 0, count);
    value = std::move(text);
  } else {
    if (value.size() > static_cast<std::size_t>(INT32_MAX)) throw StreamError("string too long");
    CheckWrite(4 + static_cast<std::int64_t>(value.size()));
    std::int32_t count = static_cast<std::int32_t>(value.size());
    SerialInt32(count);
    SerialBytes({reinterpret_cast<std::uint8_t*>(value.data()), value.size()}, 0, count);
  }
}

void ByteMemStream::SerialUInt32Array(std::vector<std::uint32_t>& values) {
  SerialArray(values, [this](auto& v, std::size_t i) { SerialUInt32(v[i]); });
}

void ByteMemStream::SerialInt32Array(std::vector<std::int32_t>& values) {
  SerialArray(values, [this](auto& v, std::size_t i) { SerialInt32(v[i]); });
}

void ByteMemStream::SerialBoolArray(std::vector<bool>& values) {
  SerialArray(values, [this](auto& v, std::size_t i) {
    bool element = v[i];
    SerialBool(element);
    v[i] = element;
  });
}

void ByteMemStream::SerialBytes(std::span<std::uint8_t> bytes, int offset, int count) {
  Settle();
  CheckRange(bytes, offset, count);
  if (count == 0) return;
  if (isReading_) {
    CheckRead(count);
    std::memcpy(bytes.data() + offset, buffer_.data() + position_, static_cast<std::size_t>(count));
  } else {
    CheckWrite(count);
    std::memcpy(buffer_.data() + position_, bytes.data() + offset, static_cast<std::size_t>(count));
  }
  position_ += count;
}

void ByteMemStream::WriteBytes(std::span<const std::uint8_t> bytes) {
  if (isReading_) throw StreamError("WriteBytes needs a stream in write mode");
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw StreamError("byte run too long");
  // The typed operation only reads from its argument in write mode.
  SerialBytes({const_cast<std::uint8_t*>(bytes.data()), bytes.size()}, 0, static_cast<int>(bytes.size()));
}

void ByteMemStream::Rewind() {
  position_ = HeaderSize;
}

void ByteMemStream::SwitchMode() {
  Settle();
  if (isReading_) {
    isReading_ = false;
    position_ = buffer_.size() < HeaderSize ? 0 : static_cast<int>(buffer_.size()) - HeaderSize;
  } else {
    isReading_ = true;
    position_ = HeaderSize;
  }
}

MemStreamBase::Bytes& ByteMemStream::SetLength(int n) {
  movedFrom_ = 0;
  if (n < 0) throw std::invalid_argument("stream length must not be negative");
  position_ = end_ = n + HeaderSize;
  return buffer_;
}

void ByteMemStream::GrowFor(int count) {
  Settle();
  const std::int64_t size = static_cast<std::int64_t>(buffer_.size());
  if (count < 0) throw StreamError("negative capacity request");
  if (size < static_cast<std::int64_t>(position_) + count) {
    const std::int64_t grown = count + 2 * size;
    if (grown > INT32_MAX) throw StreamError("stream would exceed 2 GiB");
    Grow(static_cast<int>(grown));
  }
}

void ByteMemStream::Grow(int size) {
  Settle();
  if (size < 0) throw std::invalid_argument("stream size must not be negative");
  Bytes grown(static_cast<std::size_t>(size));
  const std::size_t keep =
      std::min({buffer_.size(), grown.size(), static_cast<std::size_t>(std::max(position_, 0)) + 1});
  if (keep > 0) std::memcpy(grown.data(), buffer_.data(), keep);  // an empty stream has no buffer to copy
  buffer_ = std::move(grown);
  end_ = size;
}

void ByteMemStream::ThrowNoRoomForHeader() {
  throw StreamError("no room for the length header");
}

void ByteMemStream::SerialLengthBytes(Bytes& bytes) {
  if (isReading_) {
    const int start = position_;
    std::int32_t count = 0;
    SerialInt32(count);
    if (count < 0 || count > RemainingBytes()) {
      position_ = start;
      throw StreamError("byte count " + std::to_string(count) + " passes the content end");
    }
    Bytes read(static_cast<std::size_t>(count));
    SerialBytes(read, 0, count);
    bytes = std::move(read);
  } else {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw StreamError("byte run too long");
    CheckWrite(4 + static_cast<std::int64_t>(bytes.size()));
    std::int32_t count = static_cast<std::int32_t>(bytes.size());
    SerialInt32(count);
    SerialBytes(bytes, 0, count);
  }
}

}  // namespace club
