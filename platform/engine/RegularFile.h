#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Opens the files the client reads only when they are regular files (a link to one counts), so
// that a FIFO, a device, a socket or a folder in a file's place is refused at once instead of
// blocking the open or feeding a read that never ends. The type is checked with stat before
// anything is opened, and again with fstat on a descriptor opened with O_NONBLOCK (cleared once
// the file proved regular), so that a file swapped in between cannot block either. Any thread.
class RegularFile {
 public:
  // An open read-only descriptor, closed with the object.
  class Descriptor {
   public:
    Descriptor() = default;
    Descriptor(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    explicit operator bool() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }
    // Hands the descriptor over; the caller closes it.
    int Release();

   private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
  };

  // A descriptor of `path` when it is a regular file; an empty one otherwise, with `why` (when
  // given) set to a short reason that follows the path: "does not exist", "is a FIFO, not a
  // regular file", "cannot be opened: Permission denied".
  static Descriptor Open(const std::filesystem::path& path, std::string* why = nullptr);
  // Whether `path` is a regular file, without opening it; `why` as for Open.
  static bool Check(const std::filesystem::path& path, std::string* why = nullptr);
  // The whole file when it is a regular file of at most `maxBytes` bytes; nothing otherwise, with
  // `why` set ("is 5000 bytes, more than the 4096 bytes allowed" for a file too large, also one
  // that grows past the limit while it is read).
  static std::optional<std::string> Read(const std::filesystem::path& path, std::uint64_t maxBytes,
                                         std::string* why = nullptr);
};

}  // namespace engine
