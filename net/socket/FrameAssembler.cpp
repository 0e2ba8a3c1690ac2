#include "net/socket/FrameAssembler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/crypto/EndianConverter.h"

namespace club {

namespace {

// The length prefix at `at`: 4 bytes, little-endian, signed.
std::int32_t ReadLength(const std::uint8_t* at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                                   (static_cast<std::uint32_t>(at[2]) << 16) |
                                   (static_cast<std::uint32_t>(at[3]) << 24));
}

// The failures are thrown out of line, so that the paths that do not fail stay short.
[[noreturn]] void ThrowBrokenLength(std::int32_t length) {
  throw FrameError("frame length " + std::to_string(length) + " is outside 1.." +
                   std::to_string(FrameAssembler::MaxBodyLength));
}

[[noreturn]] void ThrowReadTooLong(int n, std::size_t room, const char* what) {
  throw std::invalid_argument("frame read of " + std::to_string(n) + " bytes where " + std::to_string(room) + what);
}

}  // namespace

FrameAssembler::Step FrameAssembler::Advance(int n) {
  if (n < 1 || n > remaining_) {
    ThrowReadTooLong(n, static_cast<std::size_t>(remaining_), " were asked for");
  }
  offset_ += n;
  remaining_ -= n;
  if (remaining_ > 0) return Step::NeedMore;
  if (readingHeader_) {
    const std::int32_t length = EndianConverter::Little.ToInt32(buffer_, 0);
    if (!IsValidBodyLength(length)) {
      Reset();
      ThrowBrokenLength(length);
    }
    if (buffer_.size() < static_cast<std::size_t>(length)) {
      buffer_ = std::vector<std::uint8_t>(static_cast<std::size_t>(length) + HeaderSize);
    }
    readingHeader_ = false;
    offset_ = 0;
    remaining_ = length;
    return Step::HeaderComplete;
  }
  bodyLength_ = offset_;
  readingHeader_ = true;
  offset_ = 0;
  remaining_ = HeaderSize;
  return Step::BodyComplete;
}

void FrameAssembler::Fill(int n) {
  if (n < 1 || static_cast<std::size_t>(n) > buffer_.size() - static_cast<std::size_t>(filled_)) {
    ThrowReadTooLong(n, buffer_.size() - static_cast<std::size_t>(filled_), " were free");
  }
  filled_ += n;
  bodyStart_ = -1;
}

int FrameAssembler::FrameReadSize() const {
  const int have = filled_ - start_;
  const int wanted = readingHeader_ ? HeaderSize - have : expected_ - have + HeaderSize;
  const auto room = static_cast<std::int64_t>(buffer_.size()) - filled_;
  return static_cast<int>(std::min<std::int64_t>(std::max(wanted, 1), room));
}

std::optional<std::span<const std::uint8_t>> FrameAssembler::NextBody() {
  bodyStart_ = -1;
  while (true) {
    const int have = filled_ - start_;
    if (readingHeader_) {
      if (have < HeaderSize) break;
      const std::int32_t length = ReadLength(buffer_.data() + start_);
      if (!IsValidBodyLength(length)) {
        Reset();
        ThrowBrokenLength(length);
      }
      start_ += HeaderSize;
      readingHeader_ = false;
      expected_ = length;
      if (buffer_.size() < static_cast<std::size_t>(length)) GrowForBody(length);
      continue;
    }
    if (have < expected_) break;
    const std::span<const std::uint8_t> body{buffer_.data() + start_, static_cast<std::size_t>(expected_)};
    bodyStart_ = start_;
    start_ += expected_;
    bodyLength_ = expected_;
    readingHeader_ = true;
    return body;
  }
  // Only part of a frame is left: to the front, so that it completes in place. A body under way
  // keeps room for its length prefix in front of it where the buffer has it, so that the buffer
  // can be traded for a packet's once the body is complete.
  const int have = filled_ - start_;
  const int front =
      !readingHeader_ && static_cast<std::size_t>(expected_) + HeaderSize <= buffer_.size() ? HeaderSize : 0;
  if (start_ != front) MoveUnreadTo(front, have);
  return std::nullopt;
}

// Out of the way of NextBody's common path, which then saves fewer registers.
void FrameAssembler::GrowForBody(std::int32_t length) {
  // The bytes of the body read so far are fewer than the old buffer's, so fewer than length.
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(length) + HeaderSize);
  std::copy(buffer_.begin() + start_, buffer_.begin() + filled_, grown.begin() + HeaderSize);
  buffer_ = std::move(grown);
  filled_ = filled_ - start_ + HeaderSize;
  start_ = HeaderSize;
}

void FrameAssembler::MoveUnreadTo(int front, int have) {
  if (have > 0) std::memmove(buffer_.data() + front, buffer_.data() + start_, static_cast<std::size_t>(have));
  start_ = front;
  filled_ = front + have;
}

bool FrameAssembler::TradeBodyBuffer(std::vector<std::uint8_t>& other) {
  const int left = filled_ - start_;
  if (bodyStart_ != HeaderSize || other.size() != buffer_.size() || left > HeaderSize) return false;
  if (left > 0) std::memcpy(other.data(), buffer_.data() + start_, static_cast<std::size_t>(left));
  buffer_.swap(other);
  start_ = 0;
  filled_ = left;
  bodyStart_ = -1;
  return true;
}

void FrameAssembler::AdoptBuffer(std::vector<std::uint8_t> buffer) {
  buffer_ = std::move(buffer);
  if (buffer_.size() < static_cast<std::size_t>(HeaderSize)) buffer_.assign(InitialBufferSize, 0);
  Reset();
}

void FrameAssembler::Reset() {
  readingHeader_ = true;
  offset_ = 0;
  remaining_ = HeaderSize;
  bodyLength_ = 0;
  start_ = 0;
  filled_ = 0;
  expected_ = 0;
  bodyStart_ = -1;
}

}  // namespace club
