/*
 * Reads or writes values bit by bit, highest bit first, with the same Serial methods serving both
 * directions as isReading_ decides. The cursor is position_, the current byte, plus bitCounter_,
 * the bits of that byte not yet used (8 on a fresh byte); content runs from HeaderSize to end_.
 * Most number methods go through SerialBits, while blocks are copied whole by SerialBytes.
 * Protobuf payloads carry a length prefix of one or three bytes. MovePBContent may leave a payload
 * away from its prefix, noted in movedFrom_, so methods that need the bytes in place call Settle
 * first.
 */
#include "net/socket/BitMemStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <utility>

#include "core/log/LogHook.h"

namespace club {

namespace {

// One growable scratch buffer for protobuf payloads, reused for every message. One per thread,
// so a socket worker and the main thread never share it.
MemStreamBase::Bytes& Scratch() {
  thread_local MemStreamBase::Bytes scratch;
  return scratch;
}

// Failures built out of line, so that the paths that do not fail stay short.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowPayloadPastEnd(std::uint32_t n) {
  throw StreamError("payload of " + std::to_string(n) + " bytes passes the content end");
}

[[gnu::cold, gnu::noinline]] void LogPayloadTooLong(int count) {
  LogHook::Error("BitMemStream.SetPBContent: payload of " + std::to_string(count) +
                 " bytes is too long for a packet (at most " + std::to_string(BitMemStream::MaxPayloadLength) + ")");
}

[[gnu::cold, gnu::noinline]] void LogMoveRefused(int count, int offset, std::size_t bufferSize) {
  LogHook::Error("BitMemStream.MovePBContent: " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                 " cannot move within a buffer of " + std::to_string(bufferSize));
}

// LowBits(3) is 7. A count of 32 is a case of its own because shifting a 32-bit value by 32 is
// undefined.
constexpr std::uint32_t LowBits(int count) {
  return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
}

}  // namespace

BitMemStream::BitMemStream(bool isReading) : ByteMemStream(isReading) {}

BitMemStream::BitMemStream(int capacity, bool isReading) : ByteMemStream(capacity, isReading) {}

// Makes a reading stream of exactly count content bytes: a longer source is cut and a shorter one
// is followed by zeros, so 4 source bytes with count 10 leave six zeros.
BitMemStream::BitMemStream(std::span<const std::uint8_t> source, int count)
    : ByteMemStream(NoBuffer{}, true) {
  if (count < 0) throw std::invalid_argument("stream count must not be negative");
  buffer_.assign(static_cast<std::size_t>(count) + HeaderSize, 0);
  std::memcpy(buffer_.data() + HeaderSize, source.data(),
              std::min(source.size(), static_cast<std::size_t>(count)));
  position_ = HeaderSize;
  end_ = count + HeaderSize;
}

// The cast hands over only the base part, so other.bitCounter_ can still be read afterwards; it
// goes back to 8, a cursor on a fresh byte.
BitMemStream::BitMemStream(BitMemStream&& other) noexcept
    : ByteMemStream(static_cast<ByteMemStream&&>(other)), bitCounter_(std::exchange(other.bitCounter_, 8)) {}

BitMemStream& BitMemStream::operator=(BitMemStream&& other) noexcept {
  if (this != &other) {
    ByteMemStream::operator=(static_cast<ByteMemStream&&>(other));
    bitCounter_ = std::exchange(other.bitCounter_, 8);
  }
  return *this;
}

// Allocates only the bytes up to end_, not the other's spare room. Without copyContent the copy
// has the same length but zeroed bytes and a cursor at the content start.
BitMemStream BitMemStream::CopyOf(const BitMemStream& other, bool copyContent) {
  // movedFrom_ is not carried over to the copy, so the payload has to be in place before the bytes
  // are copied.
  other.Settle();
  BitMemStream copy(NoBuffer{}, other.isReading_);
  copy.buffer_.assign(static_cast<std::size_t>(std::max(other.end_, 0)), 0);
  copy.end_ = other.end_;
  if (copyContent) {
    copy.position_ = other.position_;
    copy.bitCounter_ = other.bitCounter_;
    std::memcpy(copy.buffer_.data(), other.buffer_.data(),
                std::min(copy.buffer_.size(), other.buffer_.size()));
  } else {
    copy.position_ = HeaderSize;
    copy.bitCounter_ = 8;
  }
  return copy;
}

BitMemStream BitMemStream::CloneToCursor(const BitMemStream& other) {
  other.Settle();
  BitMemStream copy(NoBuffer{}, other.isReading_);
  copy.position_ = other.position_;
  copy.bitCounter_ = other.bitCounter_;
  // The byte under the cursor is included because some of its bits may already be used: a cursor
  // at 10 gives 11 bytes, and end_ becomes 11.
  copy.buffer_.assign(static_cast<std::size_t>(std::max(other.position_, 0)) + 1, 0);
  std::memcpy(copy.buffer_.data(), other.buffer_.data(), std::min(copy.buffer_.size(), other.buffer_.size()));
  copy.end_ = static_cast<int>(copy.buffer_.size());
  return copy;
}

void BitMemStream::SwitchMode() {
  Settle();
  if (isReading_) {
    ByteMemStream::SwitchMode();
    position_ -= 1;
  } else {
    bitCounter_ = 8;
    ByteMemStream::SwitchMode();
  }
}

MemStreamBase::Bytes& BitMemStream::SetLength(int n) {
  Bytes& bytes = ByteMemStream::SetLength(n);
  bitCounter_ = 8;
  return bytes;
}

// Steps to the next byte for writing and makes sure that it exists and is zero. SerialBits only
// ORs bits in, so leftovers in that byte would mix with the new value.
void BitMemStream::NextByte() {
  Settle();
  bitCounter_ = 8;
  ++position_;
  if (position_ >= static_cast<int>(buffer_.size())) {
    // Doubling keeps repeated growth cheap; position_ + 1 covers an empty or very small buffer,
    // where doubling would not reach the cursor. The sum is kept in 64 bits so the limit check
    // sees the true size.
    const std::int64_t doubled =
        std::max<std::int64_t>(2 * static_cast<std::int64_t>(buffer_.size()), position_ + 1);
    if (doubled > INT32_MAX) throw StreamError("stream would exceed 2 GiB");
    Grow(static_cast<int>(doubled));
  }
  buffer_[static_cast<std::size_t>(position_)] = 0;
}

// Moves the low count bits of value, for counts of 1 to 32; other counts do nothing. Writing 5 in
// 3 bits on a fresh byte gives 0xA0 and leaves 5 bits free. Writing 0x41 in 7 bits then puts its
// upper 5 bits there, making 0xB0, and its last 2 bits at the top of the next byte, 0x40.
void BitMemStream::SerialBits(std::uint32_t& value, int count, bool clear) {
  Settle();
  if (count < 1 || count > 32) return;
  if (isReading_) {
    // Two whole bytes passed and bitCounter_ at 5 make 16 + 3 = 19 bits consumed.
    const std::int64_t consumed = static_cast<std::int64_t>(position_ - HeaderSize) * 8 + (8 - bitCounter_);
    // A read that does not fit completely changes neither value nor cursor, not even when clear is
    // set. Callers therefore start from a known value.
    if (consumed + count > 8 * static_cast<std::int64_t>(ContentLength())) return;
    // Without clear, the bits read are ORed into what value already holds.
    if (clear) value = 0;
    const int limit = std::min(end_, static_cast<int>(buffer_.size()));
    while (position_ >= 0 && position_ < limit) {
      const int free = bitCounter_;
      // The mask removes the upper bits of this byte that earlier reads have taken.
      const std::uint32_t bits = buffer_[static_cast<std::size_t>(position_)] & LowBits(free);
      if (free >= count) {
        value |= bits >> (free - count);
        bitCounter_ -= count;
        if (bitCounter_ == 0) {
          bitCounter_ = 8;
          ++position_;
        }
        return;
      }
      // The bits of this byte are the upper part of the result, so they leave room for those still
      // to come. Reading back the 7 bits above: 0xB0 masked to 5 bits is 0x10, shifted by 2 is
      // 0x40; the next byte adds 1, giving 0x41.
      value |= bits << (count - free);
      bitCounter_ = 8;
      ++position_;
      count -= free;
    }
    return;
  }
  if (position_ < 0) throw StreamError("write at a negative position");
  if (position_ >= static_cast<int>(buffer_.size())) {
    const std::int64_t grown =
        std::max<std::int64_t>(2 * static_cast<std::int64_t>(buffer_.size()), position_ + 1);
    if (grown > INT32_MAX) throw StreamError("stream would exceed 2 GiB");
    Grow(static_cast<int>(grown));
  }
  // Bits of value above count are dropped here; otherwise the OR below would spill them into bits
  // already written.
  std::uint32_t v = value & LowBits(count);
  while (true) {
    const int free = bitCounter_;
    auto& byte = buffer_[static_cast<std::size_t>(position_)];
    if (free >= count) {
      byte = static_cast<std::uint8_t>(byte | (v << (free - count)));
      bitCounter_ -= count;
      // A full byte is left at once, so bitCounter_ stays between 1 and 8 and the cursor's byte is
      // ready for the next write.
      if (bitCounter_ == 0) NextByte();
      return;
    }
    byte = static_cast<std::uint8_t>(byte | (v >> (count - free)));
    NextByte();
    count -= free;
    // Removes the bits just written, so that only the remaining lower ones go into the next byte.
    v &= LowBits(count);
  }
}

// Sends the upper part first: a count of 40 is 8 bits of the high half, then all 32 of the low
// half. Counts outside 1 to 64 leave value alone.
void BitMemStream::SerialBits64(std::uint64_t& value, int count) {
  if (count < 1 || count > 64) return;
  if (isReading_) {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (count <= 32) {
      SerialBits(low, count);
    } else {
      SerialBits(high, count - 32);
      SerialBits(low, 32);
    }
    value = (static_cast<std::uint64_t>(high) << 32) | low;
  } else {
    std::uint32_t high = static_cast<std::uint32_t>(value >> 32);
    std::uint32_t low = static_cast<std::uint32_t>(value);
    if (count <= 32) {
      SerialBits(low, count);
    } else {
      SerialBits(high, count - 32);
      SerialBits(low, 32);
    }
  }
}

// Takes the low half first, the opposite of SerialBits64 with a count of 64, so the two cannot
// stand in for each other. SerialUInt64 writes in this order: on a byte boundary, 1 becomes 00 00
// 00 01 00 00 00 00.
void BitMemStream::ReadUInt64(std::uint64_t& value) {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  SerialBits(low, 32);
  SerialBits(high, 32);
  value = (static_cast<std::uint64_t>(high) << 32) | low;
}

void BitMemStream::SerialBool(bool& value) {
  SerialFlag(value);
}

// The bit starts from the current value, so when no content is left to read the flag keeps what it
// had.
void BitMemStream::SerialFlag(bool& value) {
  std::uint32_t bit = value ? 1 : 0;
  SerialBits(bit, 1);
  if (isReading_) value = bit != 0;
}

// Reading starts from zero, so value becomes 0 when fewer than 32 bits are left. The other
// fixed-width number methods below that use a local bits variable do the same with their own
// widths.
void BitMemStream::SerialInt32(std::int32_t& value) {
  std::uint32_t bits = isReading_ ? 0 : static_cast<std::uint32_t>(value);
  SerialBits(bits, 32);
  if (isReading_) value = static_cast<std::int32_t>(bits);
}

void BitMemStream::SerialUInt32(std::uint32_t& value) {
  std::uint32_t bits = isReading_ ? 0 : value;
  SerialBits(bits, 32);
  if (isReading_) value = bits;
}

// The float's bit pattern travels as it is, so no precision is lost.
void BitMemStream::SerialFloat(float& value) {
  std::uint32_t bits = isReading_ ? 0 : std::bit_cast<std::uint32_t>(value);
  SerialBits(bits, 32);
  if (isReading_) value = std::bit_cast<float>(bits);
}

void BitMemStream::SerialUInt64(std::uint64_t& value) {
  if (isReading_) {
    ReadUInt64(value);
    return;
  }
  std::uint32_t low = static_cast<std::uint32_t>(value);
  std::uint32_t high = static_cast<std::uint32_t>(value >> 32);
  SerialBits(low, 32);
  SerialBits(high, 32);
}

// Going through the unsigned 16-bit type keeps the sign out of the upper bits: -2 travels as
// 0xFFFE and comes back as -2.
void BitMemStream::SerialInt16(std::int16_t& value) {
  std::uint32_t bits = isReading_ ? 0 : static_cast<std::uint16_t>(value);
  SerialBits(bits, 16);
  if (isReading_) value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
}

void BitMemStream::SerialUInt16(std::uint16_t& value) {
  std::uint32_t bits = isReading_ ? 0 : value;
  SerialBits(bits, 16);
  if (isReading_) value = static_cast<std::uint16_t>(bits);
}

void BitMemStream::SerialByte(std::uint8_t& value) {
  std::uint32_t bits = isReading_ ? 0 : value;
  SerialBits(bits, 8);
  if (isReading_) value = static_cast<std::uint8_t>(bits);
}

// Copies whole bytes at position_ without shifting, so the cursor has to stand on a byte boundary.
// The prefixes written before it keep such a boundary: 1 + 7, 1 + 23 or 32 bits.
void BitMemStream::SerialBytes(std::span<std::uint8_t> bytes, int offset, int count) {
  Settle();
  CheckRange(bytes, offset, count);
  if (isReading_) {
    if (count == 0) return;
    CheckRead(count);
    std::memcpy(bytes.data() + offset, buffer_.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
    return;
  }
  if (position_ < 0) throw StreamError("write at a negative position");
  EnsureCapacity(count);
  if (count > 0) {
    std::memcpy(buffer_.data() + position_, bytes.data() + offset, static_cast<std::size_t>(count));
  }
  // Stops on the last byte copied and lets NextByte take the final step, which also readies the
  // byte after it: 4 bytes at 20 go to 23, then 24. With a count of 0 the cursor ends where it
  // was.
  position_ += count - 1;
  NextByte();
}

// Reads a length prefix and returns a view of the payload behind it, moving the cursor past both.
// The view points into buffer_, so it must be used before the buffer is changed or replaced. An
// empty payload gives an empty view, and a length beyond the content throws.
std::span<const std::uint8_t> BitMemStream::ReadPayloadRun() {
  if (movedFrom_ != 0) {
    // The payload MovePBContent left where it lies, read from the start: taken from there.
    if (position_ == HeaderSize && bitCounter_ == 8) {
      const std::span<const std::uint8_t> run{buffer_.data() + movedFrom_, static_cast<std::size_t>(end_ - movedTo_)};
      // end_ is counted as if the payload were already in place, so this leaves nothing to read
      // although the bytes lie elsewhere.
      position_ = end_;
      return run.empty() ? std::span<const std::uint8_t>() : run;
    }
    Settle();
  }
  std::uint32_t n = 0;
  // On a byte boundary with the whole prefix in the content, the prefix bytes are taken as they
  // stand, as the bit reads would take them.
  const bool aligned = bitCounter_ == 8 && position_ >= HeaderSize && position_ < end_ &&
                       end_ <= static_cast<int>(buffer_.size());
  const std::uint8_t* at = aligned ? buffer_.data() + position_ : nullptr;
  // The top bit of the first byte selects the short form, which needs just that byte; the long
  // form needs all three. Anything else takes the bit reads below.
  if (aligned && ((at[0] & 0x80) != 0 || end_ - position_ >= 3)) {
    if ((at[0] & 0x80) != 0) {
      n = at[0] & 0x7Fu;
      position_ += 1;
    } else {
      // The top bit of at[0] is 0 here, so it adds nothing to the length: 00 01 2C gives 300.
      n = (static_cast<std::uint32_t>(at[0]) << 16) | (static_cast<std::uint32_t>(at[1]) << 8) | at[2];
      position_ += 3;
    }
    // The content end lies within the buffer here, so this is the check the reads below make.
    if (static_cast<std::int64_t>(n) <= end_ - position_) {
      const std::span<const std::uint8_t> run{buffer_.data() + position_, n};
      position_ += static_cast<int>(n);
      return n == 0 ? std::span<const std::uint8_t>() : run;
    }
  } else {
    bool shortForm = false;
    SerialFlag(shortForm);
    SerialBits(n, shortForm ? 7 : 23);
  }
  // Also reached from the byte path when its length did not fit; the cursor is then already behind
  // the prefix.
  if (static_cast<std::int64_t>(n) > RemainingBytes()) ThrowPayloadPastEnd(n);
  if (n == 0) return {};
  CheckRead(n);
  const std::span<const std::uint8_t> run{buffer_.data() + position_, n};
  position_ += static_cast<int>(n);
  return run;
}

// Reading replaces the contents of memory with a copy of the payload. Writing sends a flag, the
// length in 7 or 23 bits, then the bytes.
void BitMemStream::SerialPB(Bytes& memory) {
  if (isReading_) {
    const std::span<const std::uint8_t> run = ReadPayloadRun();
    memory.assign(run.begin(), run.end());
    return;
  }
  const std::size_t n = memory.size();
  // Checked before the prefix is written, so a refused payload leaves the stream as it was.
  if (n > static_cast<std::size_t>(MaxPayloadLength)) {
    throw StreamError("payload of " + std::to_string(n) + " bytes is too long for a packet (at most " +
                      std::to_string(MaxPayloadLength) + ")");
  }
  // 127 would fit in 7 bits but takes the long form; SetPBContent and MovePBContent use the same
  // limit, so they build the same prefixes.
  bool shortForm = n <= 126;
  SerialFlag(shortForm);
  std::uint32_t length = static_cast<std::uint32_t>(n);
  SerialBits(length, shortForm ? 7 : 23);
  SerialBytes(memory, 0, static_cast<int>(n));
}

// A string is a 32-bit count of bytes, not characters, followed by the bytes without a terminator.
void BitMemStream::SerialString(std::string& value) {
  if (isReading_) {
    std::uint32_t count = 0;
    SerialUInt32(count);
    // Tested before the string is allocated, so a wrong count cannot ask for memory beyond what
    // the content could fill.
    if (static_cast<std::int64_t>(count) > RemainingBytes()) {
      LogHook::Error("Serial String: strLen " + std::to_string(count) + " totalLen " +
                     std::to_string(ContentLength()) + " pos " + std::to_string(Position()));
      throw StreamError("str out of strm");
    }
    std::string text(count, '\0');
    SerialBytes({reinterpret_cast<std::uint8_t*>(text.data()), text.size()}, 0, static_cast<int>(count));
    // Assigned only after the bytes were read, so a failed read leaves the caller's string
    // unchanged.
    value = std::move(text);
    return;
  }
  if (value.size() > static_cast<std::size_t>(INT32_MAX)) throw StreamError("string too long");
  std::uint32_t count = static_cast<std::uint32_t>(value.size());
  SerialUInt32(count);
  SerialBytes({reinterpret_cast<std::uint8_t*>(value.data()), value.size()}, 0, static_cast<int>(count));
}

// Returns the cursor to the content start and zeroes the whole buffer, which later ORed writes
// rely on. end_ stays as it is, and a payload not yet in place is given up.
void BitMemStream::Reset() {
  movedFrom_ = 0;
  position_ = HeaderSize;
  bitCounter_ = 8;
  std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
}

// Replaces the content but leaves the cursor where it is. The bytes must not come from this
// stream's own buffer, since that may be reallocated before the copy and memcpy allows no overlap.
void BitMemStream::SetContent(std::span<const std::uint8_t> bytes, int offset, int count) {
  movedFrom_ = 0;
  if (offset < 0 || count < 0 ||
      static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bytes.size()) {
    throw StreamError("content range of " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                      " lies outside " + std::to_string(bytes.size()) + " bytes");
  }
  if (count > INT32_MAX - HeaderSize) throw StreamError("content too long");
  if (static_cast<std::int64_t>(buffer_.size()) - HeaderSize < count) {
    buffer_.assign(static_cast<std::size_t>(count) + HeaderSize, 0);
  }
  if (count > 0)
    std::memcpy(buffer_.data() + HeaderSize, bytes.data() + offset, static_cast<std::size_t>(count));
  end_ = count + HeaderSize;
}

// Builds prefix and payload as the new content without moving the cursor. A bad count is logged
// and refused before the stream is touched.
bool BitMemStream::SetPBContent(std::span<const std::uint8_t> payload, int count) {
  if (count < 0 || static_cast<std::size_t>(count) > payload.size()) {
    LogHook::Error("BitMemStream.SetPBContent: count " + std::to_string(count) + " outside a payload of " +
                   std::to_string(payload.size()) + " bytes");
    return false;
  }
  if (count > MaxPayloadLength) {
    LogPayloadTooLong(count);
    return false;
  }
  // The payload may be a view of this very stream's content (even of a run not yet in place, or
  // one the length prefix would cover): a larger buffer is filled before the old one goes, and in
  // the same one the bytes are moved before the prefix is written.
  movedFrom_ = 0;
  const bool grows = static_cast<std::int64_t>(buffer_.size()) - 8 < count;
  Bytes grown;
  if (grows) grown.assign(static_cast<std::size_t>(count) + 8, 0);
  Bytes& target = grows ? grown : buffer_;
  const int prefix = count <= 126 ? 1 : 3;
  if (count > 0)
    std::memmove(target.data() + HeaderSize + prefix, payload.data(), static_cast<std::size_t>(count));
  // A count of 5 gives the single byte 0x85; a count of 300 gives 00 01 2C, whose clear top bit
  // marks the long form.
  if (prefix == 1) {
    target[HeaderSize] = static_cast<std::uint8_t>(0x80 | count);
  } else {
    target[HeaderSize] = static_cast<std::uint8_t>(count >> 16);
    target[HeaderSize + 1] = static_cast<std::uint8_t>(count >> 8);
    target[HeaderSize + 2] = static_cast<std::uint8_t>(count);
  }
  if (grows) buffer_ = std::move(grown);
  end_ = HeaderSize + prefix + count;
  return true;
}

// Turns bytes already in the buffer into a prefixed payload without copying them. It works only in
// read mode and puts the cursor at the prefix, ready for ReadPayloadRun.
bool BitMemStream::MovePBContent(int offset, int count) {
  // Offsets are into the bytes as they stand.
  Settle();
  if (count > MaxPayloadLength) {
    LogPayloadTooLong(count);
    return false;
  }
  const int prefix = count <= 126 ? 1 : 3;
  // The offset has to leave room for the prefix, or writing the prefix would overwrite the first
  // payload bytes.
  if (!isReading_ || count < 0 || offset < HeaderSize + prefix ||
      static_cast<std::int64_t>(offset) + count > static_cast<std::int64_t>(buffer_.size())) {
    LogMoveRefused(count, offset, buffer_.size());
    return false;
  }
  // The length goes in front now (it lies before the payload, which it cannot reach); the payload
  // stays where it is until something other than the payload read needs it in place.
  std::uint8_t* const front = buffer_.data() + HeaderSize;
  if (prefix == 1) {
    front[0] = static_cast<std::uint8_t>(0x80 | count);
  } else {
    front[0] = static_cast<std::uint8_t>(count >> 16);
    front[1] = static_cast<std::uint8_t>(count >> 8);
    front[2] = static_cast<std::uint8_t>(count);
  }
  end_ = HeaderSize + prefix + count;
  movedTo_ = HeaderSize + prefix;
  // Zero means nothing is waiting to be moved: the payload is empty or already directly behind its
  // prefix.
  movedFrom_ = count > 0 && offset != movedTo_ ? offset : 0;
  position_ = HeaderSize;
  bitCounter_ = 8;
  return true;
}

// Lets the caller fill count content bytes directly through the returned span, and puts the cursor
// behind them at once. Existing content is given up, as writing starts over from the beginning.
std::span<std::uint8_t> BitMemStream::StartContent(int count) {
  if (isReading_) throw StreamError("StartContent needs a stream in write mode");
  if (count < 0) throw StreamError("negative content length");
  Rewind();
  EnsureCapacity(count);
  const std::span<std::uint8_t> room{buffer_.data() + HeaderSize, static_cast<std::size_t>(count)};
  // A count of 0 steps one byte back here, and the step below returns the cursor to the start.
  position_ += count - 1;
  if (position_ + 1 < static_cast<int>(buffer_.size())) {
    // NextByte without the growth it does not need here.
    ++position_;
    buffer_[static_cast<std::size_t>(position_)] = 0;
  } else {
    NextByte();
  }
  return room;
}

MemStreamBase::Bytes BitMemStream::GetContent() const {
  Settle();
  const std::size_t start = std::min<std::size_t>(HeaderSize, buffer_.size());
  // Limited to the bytes the buffer really holds, in case the content length says more.
  const std::size_t length = std::min(static_cast<std::size_t>(ContentLength()), buffer_.size() - start);
  return Bytes(buffer_.begin() + static_cast<std::ptrdiff_t>(start),
               buffer_.begin() + static_cast<std::ptrdiff_t>(start + length));
}

std::optional<MemStreamBase::Bytes> BitMemStream::GetPBBytes() {
  if (!isReading_) return std::nullopt;
  Bytes bytes;
  SerialPB(bytes);
  return bytes;
}

// Returns false only for a stream in write mode; a payload that does not parse throws, with the
// cursor already past it.
bool BitMemStream::ReadPB(google::protobuf::MessageLite& message) {
  if (!isReading_) return false;
  // Parsed where it lies: the payload is not copied out first.
  const std::span<const std::uint8_t> run = ReadPayloadRun();
  if (!message.ParseFromArray(run.data(), static_cast<int>(run.size()))) {
    throw StreamError("cannot parse a " + message.GetTypeName() + " from " + std::to_string(run.size()) +
                      " payload bytes");
  }
  return true;
}

// Unlike ReadPB, reports failures by logging them and returning false. The message is serialized
// completely into the scratch buffer first, so one that is too long or cannot be serialized leaves
// nothing in the stream.
bool BitMemStream::WirtePB(const google::protobuf::MessageLite& message) {
  if (isReading_) return false;
  try {
    Bytes& scratch = Scratch();
    const std::size_t size = message.ByteSizeLong();
    // Refused before the resize, so an oversized message does not enlarge a buffer that the thread
    // keeps.
    if (size > static_cast<std::size_t>(MaxPayloadLength)) {
      throw StreamError("payload of " + std::to_string(size) + " bytes is too long for a packet (at most " +
                        std::to_string(MaxPayloadLength) + ")");
    }
    scratch.resize(size);
    if (!message.SerializeToArray(scratch.data(), static_cast<int>(size))) {
      throw StreamError("cannot serialize a " + message.GetTypeName());
    }
    SerialPB(scratch);
    return true;
  } catch (const std::exception& error) {
    LogHook::Exception(std::string("BitMemStream.WirtePB hit Exception ") + error.what());
    return false;
  }
}

// Overwrites the content from its start and puts the cursor behind the new bytes. The buffer does
// not grow and end_ is not changed.
void BitMemStream::SetBytes(std::span<const std::uint8_t> bytes) {
  Settle();
  // The first test protects the subtraction in the second, which is unsigned and would wrap round.
  if (bytes.size() > buffer_.size() || buffer_.size() - bytes.size() < HeaderSize) {
    throw StreamError(std::to_string(bytes.size()) + " bytes do not fit a buffer of " +
                      std::to_string(buffer_.size()));
  }
  if (!bytes.empty()) std::memcpy(buffer_.data() + HeaderSize, bytes.data(), bytes.size());
  position_ = static_cast<int>(bytes.size()) + HeaderSize;
}

// For the UTF-8 bytes C3 A9, the lead byte adds a '?' and the second is skipped because a
// non-ASCII byte precedes it, so one character gives one '?'.
void BitMemStream::SetAscii(std::string_view text) {
  Bytes ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c < 0x80) {
      ascii.push_back(c);
    } else if (c >= 0xC0 || (c & 0xC0) == 0x80) {
      // One '?' per non-ASCII character: a lead byte stands for it, continuation bytes are skipped
      // (a stray one counts as a character of its own).
      if (c >= 0xC0 || i == 0 || static_cast<std::uint8_t>(text[i - 1]) < 0x80) ascii.push_back('?');
    }
  }
  SetBytes(ascii);
}

std::string BitMemStream::GetAscii() const {
  Bytes content = GetContent();
  std::string text(content.size(), '\0');
  std::transform(content.begin(), content.end(), text.begin(),
                 [](std::uint8_t c) { return c < 0x80 ? static_cast<char>(c) : '?'; });
  return text;
}

// Fills the set from the stream, 32 flags at a time; in write mode it does nothing. Of 40 flags,
// 32 bits fill 0 to 31 and 8 bits fill 32 to 39. The last bit of a group lands on its lowest
// index, so a final byte of 0x01 sets flag 32.
void BitMemStream::SerialBitFlags(BitFlags& flags) {
  if (!isReading_) return;
  int n = flags.Length();
  int start = 0;
  while (n > 32) {
    std::uint32_t value = 0;
    SerialBits(value, 32);
    flags.SetRange(value, start, 32);
    start += 32;
    n -= 32;
  }
  // Starting from 0 means that flags for which the content has too few bits are cleared.
  std::uint32_t value = 0;
  // Handles the last 1 to 32 flags; for an empty set n is 0, which both calls ignore.
  SerialBits(value, n);
  flags.SetRange(value, start, n);
}

}  // namespace club
