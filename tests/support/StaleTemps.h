#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Temporary files as a writer of a killed run leaves them, for the tests of the start's sweep.
namespace test_support {

// The process id of a child that has already ended (no writer of that id runs any more).
inline std::string EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}

// The name an interrupted writer of `target` leaves behind: "<target>.tmp-<ended pid>-<n>-<n>".
inline std::filesystem::path EndedWritersTemp(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp += ".tmp-" + EndedProcessId() + "-77-0";
  return temp;
}

}  // namespace test_support
