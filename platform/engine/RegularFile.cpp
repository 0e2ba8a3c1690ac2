/*
 * Opens and reads files after proving them to be regular ones, reporting refusals as short phrases
 * through an optional string. Read goes through Open, and Open goes through Check before it
 * touches the file. The open descriptor travels in a move-only Descriptor that closes it on every
 * return path. No state is shared between calls.
 */
#include "platform/engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

void Tell(std::string* why, std::string text) {
  if (why != nullptr) *why = std::move(text);
}

bool Refuse(std::string* why, mode_t mode) {
  Tell(why, std::string("is ") + KindOf(mode) + ", not a regular file");
  return false;
}

bool StatFailure(std::string* why, int error) {
  // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
  Tell(why, error == ENOENT || error == ENOTDIR ? std::string("does not exist")
                                                : std::string("cannot be read: ") + std::strerror(error));
  return false;
}

}  // namespace

RegularFile::Descriptor::Descriptor(Descriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

RegularFile::Descriptor& RegularFile::Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, or it would leak when overwritten; the test for
    // self-assignment keeps it from closing the one it is about to keep.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

RegularFile::Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int RegularFile::Descriptor::Release() {
  // Leaving -1 behind stops the destructor from closing a descriptor that now belongs to the
  // caller.
  return std::exchange(fd_, -1);
}

bool RegularFile::Check(const std::filesystem::path& path, std::string* why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return StatFailure(why, errno);
  if (!S_ISREG(info.st_mode)) return Refuse(why, info.st_mode);
  return true;
}

RegularFile::Descriptor RegularFile::Open(const std::filesystem::path& path, std::string* why) {
  if (!Check(path, why)) return {};
  int fd;
  do {
    // O_NONBLOCK makes a read-only open of a FIFO return without waiting for a writer, O_NOCTTY
    // keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the descriptor out
    // of programs started with exec.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, because building the message may change errno.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      StatFailure(why, error);
    } else {
      Tell(why, std::string("cannot be opened: ") + std::strerror(error));
    }
    return {};
  }
  // Takes ownership before the checks so that the early returns below close the descriptor. The
  // real size is known only after fstat, so the result is rebuilt at the end.
  Descriptor descriptor(fd, 0);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    StatFailure(why, errno);
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    Refuse(why, info.st_mode);
    return {};
  }
  // Regular files never block; the flag only guarded the open.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return Descriptor(descriptor.Release(), static_cast<std::uint64_t>(info.st_size));
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, std::uint64_t maxBytes,
                                             std::string* why) {
  Descriptor file = Open(path, why);
  if (!file) return std::nullopt;
  const auto tooLarge = [&](std::uint64_t size) {
    Tell(why, "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                  " bytes allowed");
    return std::nullopt;
  };
  if (file.Size() > maxBytes) return tooLarge(file.Size());
  std::string bytes;
  // The size is only a first guess: a shorter file is trimmed at the end, and a longer one, or one
  // that reports 0 yet has content, grows the buffer in the loop.
  bytes.resize(static_cast<std::size_t>(file.Size()));
  std::size_t done = 0;
  for (;;) {
    // One byte of room past the limit tells a file that grew while it was read.
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) return tooLarge(bytes.size());
      // With a limit of 4096 and a file of 4096 bytes, the buffer grows to 4097 and the next read
      // returns 0, so the file is accepted. If one more byte arrives, the buffer is full at 4097
      // and the file is refused.
      bytes.resize(std::min<std::uint64_t>(maxBytes + 1, bytes.size() + 65536));
    }
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      Tell(why, std::string("cannot be read: ") + std::strerror(errno));
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done > maxBytes) return tooLarge(done);
  bytes.resize(done);
  return bytes;
}

}  // namespace engine
