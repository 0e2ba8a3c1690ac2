#pragma once

#include <array>
#include <cstdint>
#include <ios>
#include <streambuf>

namespace club {

// A read-only, seekable stream buffer whose source has its byte at position 0 XORed with a key.
// Every read that covers position 0 gets the original byte back, whatever was read or sought
// before; all other bytes pass through. Sources supply positioned reads.
class BundleStreamBuf : public std::streambuf {
 public:
  explicit BundleStreamBuf(std::uint8_t key) : key_(key) {}

 protected:
  // Up to `count` bytes from `position`; fewer at the end, 0 past it.
  virtual std::streamsize ReadAt(std::uint64_t position, char* buffer, std::streamsize count) = 0;
  // The source's length, or -1 when unknown.
  virtual std::int64_t SourceSize() = 0;

  int_type underflow() override;
  std::streamsize xsgetn(char* buffer, std::streamsize count) override;
  std::streamsize showmanyc() override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

 private:
  std::streamsize ReadRestored(std::uint64_t position, char* buffer, std::streamsize count);
  std::uint64_t Position() const;

  std::uint8_t key_;
  // Source position of the buffer's first byte.
  std::uint64_t bufferStart_ = 0;
  std::array<char, 16384> buffer_{};
};

}  // namespace club
