#include "net/socket/FrameAssembler.h"

#include <string>

#include "core/EndianConverter.h"

namespace club {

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
      throw FrameError("frame length " + std::to_string(length) + " is outside 1.." +
                       std::to_string(MaxBodyLength));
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
}

}  // namespace club
