#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

// Ends the test process (SIGALRM) when the guarded block runs longer than `seconds`, so that a
// read or a write that would block on a planted FIFO or device fails the test instead of holding
// the run.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
  ~HangGuard() { ::alarm(0); }
};

// A FIFO at `path` (its folder must exist); nothing writes to it, so a blocking open or read waits
// forever.
inline void PlantFifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
}

// A symbolic link at `path` to `target` (a device such as /dev/zero: an endless source).
inline void PlantLink(const std::filesystem::path& path, const std::filesystem::path& target) {
  std::filesystem::create_symlink(target, path);
}

inline bool IsFifo(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

inline bool IsCharacterDevice(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace test_support
