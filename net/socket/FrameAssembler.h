#pragma once

#include <cstdint>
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
// size. The caller reads into Pending() and reports the count to Advance(). The buffer starts at
// 10240 bytes, is replaced by one of length + 4 bytes for a larger body, and never shrinks.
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

  // Back to waiting for a header (offset 0, remaining 4); the buffer stays.
  void Reset();
  // Serves from the given buffer from now on (one too short for a header is replaced by a fresh
  // one), waiting for a header. Only while no connection reads into it.
  void AdoptBuffer(std::vector<std::uint8_t> buffer);

 private:
  std::vector<std::uint8_t> buffer_;
  bool readingHeader_ = true;
  int offset_ = 0;
  int remaining_ = HeaderSize;
  int bodyLength_ = 0;
};

}  // namespace club
