/*
 * Decides from a path's file kind how output may reach it, then writes it that way. Examine is the
 * single place for that decision: Problem turns its refusal into text, and Write acts on its
 * result by replacing the file, writing in place or throwing. Links are resolved there, so the
 * writers receive the final path while messages about a refusal name the path the caller gave.
 */
#include "platform/engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/engine/AtomicFileWriter.h"

namespace engine {
namespace {

enum class Way { Replace, InPlace, Refused };

// Starts out as Refused, so a value nobody filled in permits no write. `error` is an errno value,
// or 0 when the refusal comes from the file's kind and not from a failed call.
struct Target {
  Way way = Way::Refused;
  std::filesystem::path path;  // the link's target for a link
  std::string reason;          // for Refused
  int error = 0;
};

// What writing `path` would do, from lstat (and stat of a link's target); opens nothing.
Target Examine(const std::filesystem::path& path) {
  Target target{Way::Replace, path, {}, 0};
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return target;  // a new file
    return {Way::Refused, path, "cannot be examined", errno};
  }
  if (S_ISLNK(info.st_mode)) {
    // Followed link by link: a link to a file still to be made names that file, not itself.
    std::filesystem::path at = path;
    // A relative link counts from its own folder: /out/a pointing to b.txt gives /out/b.txt. The
    // hop limit ends a cycle such as a -> b -> a, which the test after the loop then reports as
    // ELOOP.
    for (int hop = 0; hop < 40 && ::lstat(at.c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++hop) {
      std::error_code error;
      const std::filesystem::path next = std::filesystem::read_symlink(at, error);
      if (error) return {Way::Refused, path, "is a symbolic link that cannot be followed", error.value()};
      at = next.is_absolute() ? next : at.parent_path() / next;
    }
    if (::lstat(at.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      return {Way::Refused, path, "is a symbolic link that cannot be followed", ELOOP};
    }
    target.path = at;
    // Refills `info` with the target's data, which the kind tests below rely on.
    if (::stat(target.path.c_str(), &info) != 0) {
      if (errno == ENOENT) return target;  // the link names a file still to be made
      return {Way::Refused, path, "is a symbolic link whose target cannot be examined", errno};
    }
  }
  if (S_ISREG(info.st_mode)) return target;
  // Renaming a new file over one of these would replace the pipe or device itself, so they are
  // written through an open descriptor.
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
    target.way = Way::InPlace;
    return target;
  }
  const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                     : S_ISBLK(info.st_mode)  ? "a block device"
                     : S_ISSOCK(info.st_mode) ? "a socket"
                                              : "not a file";
  return {Way::Refused, path, std::string("is ") + kind + ", which takes no output", 0};
}

void WriteInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // O_NONBLOCK: a FIFO that nobody reads fails at once (ENXIO) instead of waiting for a reader.
  int fd;
  // A signal can interrupt open, hence the retry. O_NOCTTY keeps a terminal opened here from
  // becoming the process's controlling terminal.
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, because building the message may change errno.
    const int error = errno;
    if (error == ENXIO) {
      throw std::runtime_error("cannot write " + path.string() + ": it is a FIFO that nobody reads");
    }
    throw std::system_error(error, std::generic_category(), "cannot open " + path.string());
  }
  struct stat info {};
  // The path may name something else by now than when Examine looked. Testing the open descriptor
  // settles what the bytes would go to, before the first one is written.
  if (::fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
    ::close(fd);
    throw std::runtime_error("cannot write " + path.string() + ": it changed kind while it was opened");
  }
  // Only the open had to be non-blocking. With the flag left on, a full pipe would fail the write
  // with EAGAIN, which the loop below throws as an error instead of waiting for the reader.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  const std::uint8_t* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    // One call may take only part of the data: if 65536 of 100000 bytes go out, the next round
    // offers the remaining 34464.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  // Close can report a write error that came late, so its result counts. EINTR is let pass without
  // a retry, since the descriptor may already be released and its number reused by another thread.
  if (::close(fd) != 0 && errno != EINTR) {
    throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
  }
}

}  // namespace

std::string OutputFile::Problem(const std::filesystem::path& path) {
  const Target target = Examine(path);
  if (target.way != Way::Refused) return {};
  return path.string() + " " + target.reason +
         (target.error != 0 ? std::string(": ") + std::strerror(target.error) : std::string());
}

void OutputFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Looked at afresh on each write, so an earlier answer from Problem is not relied on.
  const Target target = Examine(path);
  switch (target.way) {
    case Way::Replace:
      AtomicFileWriter::Write(target.path, bytes);
      return;
    case Way::InPlace:
      WriteInPlace(target.path, bytes);
      return;
    case Way::Refused:
      // std::system_error adds the system's text for the code to what(), so the message holds only
      // the path and the reason.
      if (target.error != 0) {
        throw std::system_error(target.error, std::generic_category(),
                                "cannot write " + path.string() + ": it " + target.reason);
      }
      throw std::runtime_error("cannot write " + path.string() + ": it " + target.reason);
  }
}

void OutputFile::Write(const std::filesystem::path& path, std::string_view text) {
  Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
