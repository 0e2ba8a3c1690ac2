#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace club {

// A length prefix outside 1 to MaxBodyLength: the stream is broken and the connection must end.
class FrameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reassembles frames (a 4-byte little-endian signed body length, then the body) from reads of any
// size, in one of two ways per connection. Part by part: the caller reads exactly Pending() and
// reports the count to Advance(). In bulk: the caller reads as much as fits into Space(), reports
// it to Fill() and takes every complete body with NextBody(), so one read may carry many frames.
// The buffer starts at 10240 bytes, is replaced by one of length + 4 bytes for a larger body, and
// never shrinks.
class FrameAssembler {
 public:
  static constexpr int HeaderSize = 4;
  static constexpr int InitialBufferSize = 10240;
  // The largest body accepted in either direction (16 MiB).
  static constexpr std::int32_t MaxBodyLength = 16 * 1024 * 1024;

  enum class Step { NeedMore, HeaderComplete, BodyComplete };

  FrameAssembler() : buffer_(InitialBufferSize) {}

  static bool IsValidBodyLength(std::int64_t length) { return length >= 1 && length <= MaxBodyLength; }

  // Where the next bytes go: `remaining` bytes at `offset` of the buffer.
  std::span<std::uint8_t> Pending() {
    return {buffer_.data() + offset_, static_cast<std::size_t>(remaining_)};
  }
  int Offset() const { return offset_; }
  int Remaining() const { return remaining_; }
  bool ReadingHeader() const { return readingHeader_; }

  // Takes n (1 to Remaining()) bytes just read. After BodyComplete the body lies at the start of
  // Buffer() (BodyLength() bytes) until the next read, and the assembler waits for a header again.
  // Throws FrameError for a broken length prefix.
  Step Advance(int n);

  std::span<const std::uint8_t> Body() const {
    return {buffer_.data(), static_cast<std::size_t>(bodyLength_)};
  }
  int BodyLength() const { return bodyLength_; }
  std::vector<std::uint8_t>& Buffer() { return buffer_; }
  std::size_t BufferSize() const { return buffer_.size(); }

  // Bulk reading: the free room after the bytes read so far (never empty), at Filled().
  std::span<std::uint8_t> Space() {
    return {buffer_.data() + filled_, buffer_.size() - static_cast<std::size_t>(filled_)};
  }
  int Filled() const { return filled_; }
  // The bytes that finish the frame under way and bring the next length prefix: a read of at most
  // this many completes at most one frame, so frames reach their handler one by one, as they came.
  int FrameReadSize() const;
  // Takes n (1 to Space().size()) bytes just read into Space().
  void Fill(int n);
  // The next complete body among the bytes read, valid until the next Fill or NextBody; nothing
  // when the bytes left are only part of a frame (they are then moved to the front of the buffer,
  // so the frame completes in place). Throws FrameError for a broken length prefix.
  std::optional<std::span<const std::uint8_t>> NextBody();

  // Bulk reading, right after NextBody gave a body: trades the buffer holding it for `other`, so
  // that other[HeaderSize...] holds the body without a copy (the room in front is where a packet
  // keeps its length prefix). Only when the body starts at HeaderSize, `other` is as long as the
  // buffer and at most a length prefix's bytes follow the body (they move along into the buffer
  // taken in); false, and nothing changes, otherwise.
  bool TradeBodyBuffer(std::vector<std::uint8_t>& other);

  // Back to waiting for a header (offset 0, remaining 4); the buffer stays.
  void Reset();
  // Serves from the given buffer from now on (one too short for a header is replaced by a fresh
  // one), waiting for a header. Only while no connection reads into it.
  void AdoptBuffer(std::vector<std::uint8_t> buffer);

 private:
  // Bulk reading: a buffer of length + 4 bytes with the body's bytes so far behind room for a prefix.
  void GrowForBody(std::int32_t length);
  // Bulk reading: the have unread bytes to `front`.
  void MoveUnreadTo(int front, int have);

  std::vector<std::uint8_t> buffer_;
  bool readingHeader_ = true;
  int offset_ = 0;
  int remaining_ = HeaderSize;
  int bodyLength_ = 0;
  // Bulk reading: unconsumed bytes lie at [start_, filled_); expected_ is the body length a read
  // header announced.
  int start_ = 0;
  int filled_ = 0;
  int expected_ = 0;
  // Where the body NextBody last gave starts, until the next Fill or NextBody; -1 for none.
  int bodyStart_ = -1;
};

}  // namespace club
