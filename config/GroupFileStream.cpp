/*
 * Feeds an istream from a POSIX file descriptor through one fixed block. When the block is used
 * up, underflow refills it with one read; a seek moves the descriptor and empties the block, so
 * the next read starts at the new place. The stream owns the descriptor: after Close, reads report
 * the end of the file and seeks fail.
 */
#include "config/GroupFileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/engine/RegularFile.h"

namespace club {

std::shared_ptr<GroupFileStream> GroupFileStream::Open(const std::string& path, std::string* why) {
  engine::RegularFile::Descriptor file = engine::RegularFile::Open(path, why);
  if (!file) return nullptr;
  return std::make_shared<GroupFileStream>(file.Release());
}

// The base starts without a buffer because buffer_ is constructed after it; rdbuf then attaches
// the buffer and clears the error state that a null buffer sets.
GroupFileStream::GroupFileStream(int descriptor) : std::istream(nullptr) {
  buffer_.descriptor = descriptor;
  rdbuf(&buffer_);
}

GroupFileStream::~GroupFileStream() { Close(); }

void GroupFileStream::Close() { buffer_.Close(); }

void GroupFileStream::DescriptorBuffer::Close() {
  if (descriptor < 0) return;
  ::close(descriptor);
  descriptor = -1;
  // Drops the bytes read ahead, which would otherwise still be served after closing.
  setg(nullptr, nullptr, nullptr);
}

GroupFileStream::DescriptorBuffer::int_type GroupFileStream::DescriptorBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (descriptor < 0) return traits_type::eof();
  ssize_t got;
  do {
    got = ::read(descriptor, block, kBlock);
  } while (got < 0 && errno == EINTR);
  // A read error fails the stream (the istream reading through here catches this and sets badbit);
  // only a read of nothing is the end of the file.
  if (got < 0) throw std::system_error(errno, std::generic_category(), "cannot read the group file");
  if (got == 0) return traits_type::eof();
  setg(block, block, block + got);
  return traits_type::to_int_type(*gptr());
}

GroupFileStream::DescriptorBuffer::pos_type GroupFileStream::DescriptorBuffer::seekoff(
    off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) {
  if (descriptor < 0 || (which & std::ios_base::in) == 0) return pos_type(off_type(-1));
  int whence = SEEK_SET;
  if (direction == std::ios_base::cur) {
    // The descriptor stands past what was read ahead.
    offset -= egptr() - gptr();
    // With 8192 bytes read and 100 consumed, a seek by 0 becomes -8092 and lands on 100.
    whence = SEEK_CUR;
  } else if (direction == std::ios_base::end) {
    whence = SEEK_END;
  }
  const off_t position = ::lseek(descriptor, static_cast<off_t>(offset), whence);
  if (position < 0) return pos_type(off_type(-1));
  // Reached only when lseek succeeded; a failed seek keeps the read-ahead.
  setg(block, block, block);
  return pos_type(static_cast<off_type>(position));
}

GroupFileStream::DescriptorBuffer::pos_type GroupFileStream::DescriptorBuffer::seekpos(
    pos_type position, std::ios_base::openmode which) {
  return seekoff(off_type(position), std::ios_base::beg, which);
}

}  // namespace club
