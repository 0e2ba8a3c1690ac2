#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Writes a file that the user named (a report, a screenshot, a scene dump). A new path or a
// regular file is replaced atomically (AtomicFileWriter); a symbolic link is followed and what it
// points to is written by the same rules, the link itself staying; a FIFO or a character device
// (/dev/null, a terminal) is written in place, never renamed over, and a FIFO with no reader is
// refused rather than waited for; anything else (a folder, a block device, a socket) is refused.
// Any thread.
class OutputFile {
 public:
  // Why `path` cannot take an output, or an empty text. Opens nothing and never blocks.
  static std::string Problem(const std::filesystem::path& path);
  // Throws std::runtime_error (std::system_error for a failing system call) whose text names the
  // path and the reason.
  static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  static void Write(const std::filesystem::path& path, std::string_view text);
};

}  // namespace engine
