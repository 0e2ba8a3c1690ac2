#include "net/socket/FrameAssembler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/EndianConverter.h"

namespace club {

namespace {

FrameError BrokenLength(std::int32_t length) {
  return FrameError("frame length " + std::to_string(length) + " is outside 1.." +
                    std::to_string(FrameAssembler::MaxBodyLength));
}

}  // namespace

FrameAssembler::Step FrameAssembler::Advance(int n) {
  if (n < 1 || n > remaining_) {
    throw std::invalid_argument("frame read of " + std::to_string(n) + " bytes where " +
                                std::to_string(remaining_) + " were asked for");
  }
  offset_ += n;
  remaining_ -= n;
  if (remaining_ > 0) return Step::NeedMore;
  if (readingHeader_) {
    const std::int32_t length = EndianConverter::Little.ToInt32(buffer_, 0);
    if (!IsValidBodyLength(length)) {
      Reset();
      throw BrokenLength(length);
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
    throw std::invalid_argument("frame read of " + std::to_string(n) + " bytes where " +
                                std::to_string(buffer_.size() - static_cast<std::size_t>(filled_)) +
                                " were free");
  }
  filled_ += n;
}

int FrameAssembler::FrameReadSize() const {
  const int have = filled_ - start_;
  const int wanted = readingHeader_ ? HeaderSize - have : expected_ - have + HeaderSize;
  const auto room = static_cast<std::int64_t>(buffer_.size()) - filled_;
  return static_cast<int>(std::min<std::int64_t>(std::max(wanted, 1), room));
}

std::optional<std::span<const std::uint8_t>> FrameAssembler::NextBody() {
  while (true) {
    const int have = filled_ - start_;
    if (readingHeader_) {
      if (have < HeaderSize) break;
      const std::int32_t length = EndianConverter::Little.ToInt32(buffer_, start_);
      if (!IsValidBodyLength(length)) {
        Reset();
        throw BrokenLength(length);
      }
      start_ += HeaderSize;
      readingHeader_ = false;
      expected_ = length;
      if (buffer_.size() < static_cast<std::size_t>(length)) {
        std::vector<std::uint8_t> grown(static_cast<std::size_t>(length) + HeaderSize);
        std::copy(buffer_.begin() + start_, buffer_.begin() + filled_, grown.begin());
        buffer_ = std::move(grown);
        filled_ -= start_;
        start_ = 0;
      }
      continue;
    }
    if (have < expected_) break;
    const std::span<const std::uint8_t> body{buffer_.data() + start_, static_cast<std::size_t>(expected_)};
    start_ += expected_;
    bodyLength_ = expected_;
    readingHeader_ = true;
    return body;
  }
  // Only part of a frame is left: to the front, so that it completes in place (a body fits the
  // buffer once its header has been taken off).
  const int have = filled_ - start_;
  if (start_ > 0) {
    if (have > 0) std::memmove(buffer_.data(), buffer_.data() + start_, static_cast<std::size_t>(have));
    start_ = 0;
    filled_ = have;
  }
  return std::nullopt;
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
}

}  // namespace club
