#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <google/protobuf/message_lite.h>

#include "net/socket/BitFlags.h"
#include "net/socket/ByteMemStream.h"

namespace club {

// The socket packet: a bit-level stream (most significant bit first) over a buffer whose first 4
// bytes are room for the frame's length prefix. Handlers get message payloads in it in the payload
// form: a 1-byte (0x80 | n, for n <= 126) or 3-byte (n as 24 bits, top bit 0) length, then the
// bytes. Typed bit reads past the content yield 0; byte-level reads past it throw StreamError.
// Writes grow the buffer. Not for use from two threads at once.
class BitMemStream final : public ByteMemStream {
 public:
  // Payloads must stay below 2^23 bytes: the payload form's long length has 23 bits.
  static constexpr int MaxPayloadLength = (1 << 23) - 1;

  explicit BitMemStream(bool isReading);
  BitMemStream(int capacity, bool isReading);
  // Read mode; a buffer of count + 4 bytes with the first count source bytes at offset 4.
  BitMemStream(std::span<const std::uint8_t> source, int count);
  // Takes the buffer, cursor and bit counter over; the stream moved from is left empty (no
  // buffer, Position 4, bit counter 8, end 0).
  BitMemStream(BitMemStream&& other) noexcept;
  BitMemStream& operator=(BitMemStream&& other) noexcept;

  // Mode of other and a buffer as long as other's end; with copyContent also its cursor and its
  // first end bytes, otherwise Position 4 and bit counter 8.
  static BitMemStream CopyOf(const BitMemStream& other, bool copyContent);
  // Mode, cursor and bit counter of other; a buffer of other's Position + 1 bytes holding its
  // bytes 0 to Position.
  static BitMemStream CloneToCursor(const BitMemStream& other);

  void SerialBool(bool& value) override;
  void SerialFlag(bool& value) override;
  void SerialInt32(std::int32_t& value) override;
  void SerialUInt32(std::uint32_t& value) override;
  void SerialFloat(float& value) override;
  // Two 32-bit fields, low word first.
  void SerialUInt64(std::uint64_t& value) override;
  // The payload form. Writing a payload of 2^23 bytes or more throws StreamError and writes nothing.
  void SerialPB(Bytes& memory) override;
  void SerialInt16(std::int16_t& value) override;
  // UTF-8 byte count as 32 bits, then the bytes; a count beyond the content logs
  // "Serial String: strLen ..." and fails with "str out of strm".
  void SerialString(std::string& value) override;
  void SerialByte(std::uint8_t& value) override;
  void SerialBytes(std::span<std::uint8_t> bytes, int offset, int count) override;
  void SerialUInt16(std::uint16_t& value) override;

  // Inline, as the per-frame paths call them on the packet itself.
  int ContentLength() const override {
    const int length = isReading_ ? end_ - HeaderSize : position_ - HeaderSize + (bitCounter_ != 8 ? 1 : 0);
    return length < 0 ? 0 : length;
  }
  void Rewind() override {
    position_ = HeaderSize;
    bitCounter_ = 8;
  }
  void SwitchMode() override;
  Bytes& SetLength(int n) override;

  int BitCounter() const { return bitCounter_; }

  // The core bit operation: count (1 to 32) bits of value; other counts do nothing. Reading
  // clears value first when clear is set, and leaves it untouched when the bits would pass the
  // content end.
  void SerialBits(std::uint32_t& value, int count, bool clear);
  void SerialBits(std::uint32_t& value, int count) { SerialBits(value, count, true); }
  // 1 to 64 bits; above 32 the high part goes first.
  void SerialBits64(std::uint64_t& value, int count);
  void ReadUInt64(std::uint64_t& value);
  void NextByte();
  // Position 4, bit counter 8, every byte 0; mode and end stay.
  void Reset();
  // Copies bytes[offset, offset + count) to offset 4 (a larger buffer when needed); end = count + 4.
  void SetContent(std::span<const std::uint8_t> bytes, int offset, int count);
  // Stores the first count payload bytes in the payload form at offset 4; the payload may lie in
  // this stream's own buffer. A payload of 2^23 bytes or more cannot be expressed: logged, the
  // stream is left as it was and false is returned.
  bool SetPBContent(std::span<const std::uint8_t> payload, int count);
  // Read mode: the count bytes at offset of this very buffer (offset at least 7, or 5 for a count
  // up to 126) stored in the payload form at offset 4, as SetPBContent would; the cursor at the
  // start. Bytes past the new end are left as they are (no read reaches them). The bytes are only
  // moved once something other than the payload read at the start needs them in place; until
  // then ReadPBView, ReadPB and SerialPB take them where they lie.
  bool MovePBContent(int offset, int count);
  // Write mode, from Position 4: room for count content bytes that the caller fills at once; the
  // cursor ends after them, as SerialBytes leaves it. Bytes past the cursor are left as they are.
  std::span<std::uint8_t> StartContent(int count);
  // The ContentLength bytes from offset 4.
  Bytes GetContent() const;
  // Read mode: the payload form at the cursor as bytes; write mode: nothing.
  std::optional<Bytes> GetPBBytes();
  // As GetPBBytes, without the copy: a view of the payload in this stream's buffer, valid until
  // the stream is next used other than by Position, ContentLength, Rewind and these payload reads
  // (after MovePBContent any other use moves the bytes). The cursor moves and failures are as
  // with SerialPB.
  std::optional<std::span<const std::uint8_t>> ReadPBView() {
    if (!isReading_) return std::nullopt;
    // A received payload that MovePBContent left where it lies, read from the start: taken from
    // there on the spot.
    if (movedFrom_ != 0 && position_ == HeaderSize && bitCounter_ == 8 && end_ > movedTo_) {
      position_ = end_;
      return std::span<const std::uint8_t>{buffer_.data() + movedFrom_, static_cast<std::size_t>(end_ - movedTo_)};
    }
    return ReadPayloadRun();
  }
  // Read mode: the payload form at the cursor parsed into message (false in write mode). Throws
  // StreamError when the bytes do not parse.
  bool ReadPB(google::protobuf::MessageLite& message);
  template <typename Message>
  std::optional<Message> ReadPB() {
    Message message;
    if (!ReadPB(static_cast<google::protobuf::MessageLite&>(message))) return std::nullopt;
    return message;
  }
  // Write mode: the message in the payload form. Never throws: a failure is logged
  // ("BitMemStream.WirtePB hit Exception ...") and gives false with nothing written.
  bool WirtePB(const google::protobuf::MessageLite& message);
  // Bytes to offset 4; Position = count + 4. The buffer does not grow.
  void SetBytes(std::span<const std::uint8_t> bytes);
  // ASCII bytes of the text (non-ASCII characters as '?') to offset 4; Position = count + 4.
  void SetAscii(std::string_view text);
  // The content decoded as ASCII (bytes above 0x7F as '?').
  std::string GetAscii() const;
  // Read form only: fills the flags from the stream, 32 bits at a time.
  void SerialBitFlags(BitFlags& flags);

 private:
  BitMemStream(NoBuffer, bool isReading) : ByteMemStream(NoBuffer{}, isReading) {}
  BitMemStream(const BitMemStream&) = default;

  // Read mode: the payload form at the cursor; the cursor ends after it.
  std::span<const std::uint8_t> ReadPayloadRun();

  int bitCounter_ = 8;
};

}  // namespace club
