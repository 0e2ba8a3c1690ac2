#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "net/socket/MemStreamBase.h"

namespace club {

// A byte-level stream, little-endian. The first 4 bytes of the buffer are room for a frame's
// length prefix; content starts at byte 4. Every read is checked against the content end and every
// write against the buffer (a byte stream never grows): a failure throws StreamError and leaves the
// stream as it was.
class ByteMemStream : public MemStreamBase {
 public:
  static constexpr int HeaderSize = 4;
  static constexpr int DefaultCapacity = 10240;

  // A new buffer of DefaultCapacity (or capacity) bytes; Position 4; end = capacity.
  explicit ByteMemStream(bool isReading);
  ByteMemStream(int capacity, bool isReading);
  // Read mode over these very bytes; Position 0; end = their count.
  explicit ByteMemStream(Bytes bytes);
  // Read mode; a buffer of count bytes holding source[offset...] (as far as the source goes);
  // Position 4; end = count.
  ByteMemStream(std::span<const std::uint8_t> source, int count, int offset);
  // Read mode; a buffer of count bytes holding the first count source bytes; Position 0 when
  // fromStart, else 4; end = count.
  ByteMemStream(std::span<const std::uint8_t> source, int count, bool fromStart);

  void SerialDouble(double& value) override;
  void SerialBool(bool& value) override;
  void SerialUInt32Array(std::vector<std::uint32_t>& values) override;
  void SerialFlag(bool& value) override;
  void SerialInt32(std::int32_t& value) override;
  void SerialUInt32(std::uint32_t& value) override;
  void SerialFloat(float& value) override;
  void SerialUInt64(std::uint64_t& value) override;
  // int32 length, then the bytes.
  void SerialPB(Bytes& memory) override;
  void SerialInt16(std::int16_t& value) override;
  // Count of UTF-16 units as SerialUInt32, then each unit as SerialUInt16.
  void SerialUnicode(std::u16string& value) override;
  // UTF-8 byte count as SerialInt32, then the bytes. A count beyond the content fails with
  // "str out of strm".
  void SerialString(std::string& value) override;
  void SerialInt32Array(std::vector<std::int32_t>& values) override;
  void SerialByte(std::uint8_t& value) override;
  void SerialBytes(std::span<std::uint8_t> bytes, int offset, int count) override;
  void SerialBoolArray(std::vector<bool>& values) override;
  void SerialUInt16(std::uint16_t& value) override;
  // Writes a raw run from read-only bytes (write mode only).
  void WriteBytes(std::span<const std::uint8_t> bytes);

  virtual int Position() const { return position_; }
  // Read mode: end - 4; write mode: Position - 4; never below 0.
  virtual int ContentLength() const;
  virtual void Rewind();
  virtual void SwitchMode();
  // Position = end = n + 4.
  virtual Bytes& SetLength(int n);

  Bytes& GetBuffer() {
    Settle();
    return buffer_;
  }
  const Bytes& GetBuffer() const {
    Settle();
    return buffer_;
  }
  // The memory the buffer holds, without settling its content.
  std::size_t BufferCapacity() const { return buffer_.capacity(); }
  // The buffer, for a caller that replaces the whole content next: content not yet in place (see
  // Settle) is given up instead of moved.
  Bytes& BufferToReplace() {
    movedFrom_ = 0;
    return buffer_;
  }
  int End() const { return end_; }
  // Position = p, or 0 for a negative p.
  void Seek(int p) { position_ = p < 0 ? 0 : p; }
  bool AtEnd() const { return Position() == ContentLength(); }
  // Grows to count + twice the length when fewer than count bytes are left after Position.
  void EnsureCapacity(int count) {
    if (count < 0 || movedFrom_ != 0 || static_cast<std::int64_t>(buffer_.size()) < static_cast<std::int64_t>(position_) + count) {
      GrowFor(count);
    }
  }
  // A new buffer of size bytes keeping the bytes up to and including Position; end = size.
  void Grow(int size);
  // ContentLength as int32 little-endian into bytes 0 to 3, in one 4-byte store (bytes put
  // together one by one are read back in a stall). Inline, so that on a packet of a final stream
  // class the length is taken without a virtual call.
  void WriteLengthHeader() {
    Settle();
    if (buffer_.size() < HeaderSize) ThrowNoRoomForHeader();
    std::uint32_t length = static_cast<std::uint32_t>(ContentLength());
    if constexpr (std::endian::native == std::endian::big) length = __builtin_bswap32(length);
    std::memcpy(buffer_.data(), &length, HeaderSize);
  }
  // Count as SerialInt32, then a block copy; reading makes the array.
  void SerialLengthBytes(Bytes& bytes);

 protected:
  struct NoBuffer {};
  ByteMemStream(NoBuffer, bool isReading) : MemStreamBase(isReading) {}
  ByteMemStream(const ByteMemStream&) = default;
  ByteMemStream& operator=(const ByteMemStream&) = default;
  // Takes the buffer over; the stream moved from is left empty (no buffer, Position 4, end 0).
  ByteMemStream(ByteMemStream&& other) noexcept;
  ByteMemStream& operator=(ByteMemStream&& other) noexcept;

  // Bytes left to read before the content end, from the byte cursor.
  int RemainingBytes() const;
  // Throws unless count bytes can be read at the cursor.
  void CheckRead(std::int64_t count) const;
  // Throws unless count bytes fit in the buffer at the cursor.
  void CheckWrite(std::int64_t count) const;
  // Little-endian integer of `size` bytes at the cursor.
  std::uint64_t ReadLittle(int size);
  void WriteLittle(std::uint64_t value, int size);
  static void CheckRange(std::span<std::uint8_t> bytes, int offset, int count);

  // A received payload may be left where it arrived (BitMemStream::MovePBContent): the content's
  // bytes from movedTo_ to the end then lie at movedFrom_. The payload read takes them from there;
  // every other use of the bytes first moves them into place, so that no caller sees the
  // difference. Only a stream that MovePBContent changed is ever in this state, never a const one.
  void Settle() const {
    if (movedFrom_ != 0) const_cast<ByteMemStream*>(this)->SettleMove();
  }
  void SettleMove();
  // EnsureCapacity's growth and failures.
  void GrowFor(int count);
  [[noreturn]] static void ThrowNoRoomForHeader();

  Bytes buffer_;
  int position_ = HeaderSize;
  int end_ = 0;
  // 0 while the content lies in place.
  int movedFrom_ = 0;
  int movedTo_ = 0;
};

}  // namespace club
