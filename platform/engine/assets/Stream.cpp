/*
 * Supplies bytes from a file descriptor or from a vector through one reading interface.
 * ReadExactly loops over the virtual Read, which may deliver fewer bytes than asked for, and takes
 * 0 as the end. Both streams keep their own position, so Seek only changes a number, and a closed
 * stream reads 0 bytes and refuses to seek.
 */
#include "platform/engine/assets/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/engine/RegularFile.h"

namespace engine {

Stream::~Stream() = default;

bool Stream::ReadExactly(std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const std::size_t got = Read(buffer.subspan(done));
    // The bytes read so far stay in the buffer and the position stays advanced.
    if (got == 0) return false;
    done += got;
  }
  return true;
}

FileStream::FileStream(const std::filesystem::path& path) {
  // Only a regular file: a FIFO or a device in a bundle's place must neither block nor stream forever.
  RegularFile::Descriptor file = RegularFile::Open(path);
  // fd_ stays -1, which IsOpen reports as not open.
  if (!file) return;
  length_ = file.Size();
  fd_ = file.Release();
}

FileStream::~FileStream() {
  Close();
}

std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
  if (fd_ < 0 || buffer.empty()) return 0;
  for (;;) {
    // pread takes its offset from position_ and leaves the descriptor's own offset alone.
    const ssize_t got = ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(position_));
    if (got >= 0) {
      position_ += static_cast<std::uint64_t>(got);
      return static_cast<std::size_t>(got);
    }
    // EINTR means a signal came before any byte was read, so the same read is tried again.
    if (errno != EINTR) throw std::runtime_error(std::string("file read failed: ") + std::strerror(errno));
  }
}

bool FileStream::Seek(std::uint64_t position) {
  if (fd_ < 0 || position > length_) return false;
  position_ = position;
  return true;
}

void FileStream::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
  if (!open_ || position_ >= bytes_.size()) return 0;
  const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
  std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

bool MemoryStream::Seek(std::uint64_t position) {
  // The position just past the last byte is accepted; Read then returns 0.
  if (!open_ || position > bytes_.size()) return false;
  position_ = static_cast<std::size_t>(position);
  return true;
}

void MemoryStream::Close() {
  open_ = false;
  bytes_.clear();
  // clear alone keeps the capacity; this asks for the memory to be given back.
  bytes_.shrink_to_fit();
  position_ = 0;
}

}  // namespace engine
