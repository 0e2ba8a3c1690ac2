#include "assets/BundleStreamBuf.h"

namespace club {

std::uint64_t BundleStreamBuf::Position() const {
  return bufferStart_ + static_cast<std::uint64_t>(gptr() - eback());
}

std::streamsize BundleStreamBuf::ReadRestored(std::uint64_t position, char* buffer, std::streamsize count) {
  const std::streamsize got = ReadAt(position, buffer, count);
  if (got > 0 && position == 0) {
    buffer[0] = static_cast<char>(static_cast<std::uint8_t>(buffer[0]) ^ key_);
  }
  return got < 0 ? 0 : got;
}

BundleStreamBuf::int_type BundleStreamBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::uint64_t position = eback() == nullptr ? bufferStart_ : Position();
  const std::streamsize got =
      ReadRestored(position, buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  bufferStart_ = position;
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  if (got == 0) return traits_type::eof();
  return traits_type::to_int_type(*gptr());
}

std::streamsize BundleStreamBuf::xsgetn(char* buffer, std::streamsize count) {
  std::streamsize done = 0;
  // First what the buffer already holds.
  const std::streamsize buffered = egptr() - gptr();
  if (buffered > 0) {
    const std::streamsize take = buffered < count ? buffered : count;
    traits_type::copy(buffer, gptr(), static_cast<std::size_t>(take));
    gbump(static_cast<int>(take));
    done = take;
  }
  if (done == count) return done;
  // Large reads go straight to the source; small ones refill the buffer.
  const std::uint64_t position = eback() == nullptr ? bufferStart_ : Position();
  if (count - done >= static_cast<std::streamsize>(buffer_.size())) {
    const std::streamsize got = ReadRestored(position, buffer + done, count - done);
    bufferStart_ = position + static_cast<std::uint64_t>(got);
    setg(buffer_.data(), buffer_.data(), buffer_.data());
    return done + got;
  }
  while (done < count) {
    if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
    const std::streamsize available = egptr() - gptr();
    const std::streamsize take = available < count - done ? available : count - done;
    traits_type::copy(buffer + done, gptr(), static_cast<std::size_t>(take));
    gbump(static_cast<int>(take));
    done += take;
  }
  return done;
}

std::streamsize BundleStreamBuf::showmanyc() {
  const std::int64_t size = SourceSize();
  if (size < 0) return 0;
  const std::uint64_t position = eback() == nullptr ? bufferStart_ : Position();
  return static_cast<std::uint64_t>(size) > position ? static_cast<std::streamsize>(size - position) : -1;
}

BundleStreamBuf::pos_type BundleStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                   std::ios_base::openmode which) {
  if ((which & std::ios_base::in) == 0) return pos_type(off_type(-1));
  std::int64_t base = 0;
  if (direction == std::ios_base::cur) {
    base = static_cast<std::int64_t>(eback() == nullptr ? bufferStart_ : Position());
  } else if (direction == std::ios_base::end) {
    base = SourceSize();
    if (base < 0) return pos_type(off_type(-1));
  }
  const std::int64_t target = base + static_cast<std::int64_t>(offset);
  if (target < 0) return pos_type(off_type(-1));
  return seekpos(pos_type(off_type(target)), which);
}

BundleStreamBuf::pos_type BundleStreamBuf::seekpos(pos_type position, std::ios_base::openmode which) {
  if ((which & std::ios_base::in) == 0 || off_type(position) < 0) return pos_type(off_type(-1));
  const auto target = static_cast<std::uint64_t>(off_type(position));
  // Within the buffer: move the read pointer; else drop the buffer.
  if (eback() != nullptr && target >= bufferStart_ &&
      target <= bufferStart_ + static_cast<std::uint64_t>(egptr() - eback())) {
    setg(eback(), eback() + (target - bufferStart_), egptr());
  } else {
    bufferStart_ = target;
    setg(buffer_.data(), buffer_.data(), buffer_.data());
  }
  return position;
}

}  // namespace club
