/*
 * Puts new content in a file by filling a sibling temporary file and renaming it over the target.
 * Write reserves a name with MakeTempPath, fills the file and hands it to Commit; a streaming
 * writer calls those two itself and writes in between. The process id inside each temporary name
 * lets RemoveStaleTempsUnder tell a dead writer's leftovers from a file still being written.
 */
#include "platform/engine/AtomicFileWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace engine {
namespace {

// The default argument reads errno at the call, so callers that close or unlink first save errno
// and pass it in; those calls may overwrite it.
std::system_error Failure(const std::string& what, const std::filesystem::path& path, int error = errno) {
  return std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Gives "<pid>-<seed>-<counter>", such as 4211-73-0 and then 4211-73-1. The counter separates
// calls and threads of one process. IsStaleTempName parses this shape, so the two must change
// together.
std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed = std::random_device{}();
  return std::to_string(::getpid()) + "-" + std::to_string(seed % 1000000007ULL) + "-" +
         std::to_string(counter.fetch_add(1));
}

void SyncFolder(const std::filesystem::path& folder) {
  // A bare name such as "save.json" has an empty parent path, which stands for the current folder.
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a folder we cannot open cannot be synced either
  ::fsync(fd);
  ::close(fd);
}

// write may accept fewer bytes than asked: of 10 bytes with 4 accepted, the loop goes on at data +
// 4 with 6 left. An interrupted call is simply repeated.
void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failure("cannot write", path);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The number at the start of `text` up to `end`, which must follow it; nullopt for none.
std::optional<unsigned long long> LeadingNumber(std::string_view& text, char end) {
  unsigned long long value = 0;
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // For an unsigned value from_chars takes no sign or leading blank and reports overflow as an
  // error, so "-5" and a 30-digit number are both refused.
  if (error != std::errc() || next == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(next - text.data()));
  if (end != '\0') {
    if (text.empty() || text.front() != end) return std::nullopt;
    text.remove_prefix(1);
  }
  return value;
}

// Signal 0 delivers nothing and only tests for existence; EPERM means the process exists under
// another user. Pid 0 would address the caller's own process group, and a value beyond pid_t could
// turn negative in the cast.
bool ProcessRuns(unsigned long long pid) {
  if (pid == 0 || pid > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

bool AtomicFileWriter::IsStaleTempName(std::string_view name) {
  // The last marker counts, since the target's own name may contain one. "save.json.tmp-4211-73-0"
  // leaves "4211-73-0", which must be used up entirely by the three numbers.
  const std::size_t marker = name.rfind(TempMarker);
  if (marker == std::string_view::npos || marker == 0) return false;
  std::string_view suffix = name.substr(marker + std::string_view(TempMarker).size());
  const std::optional<unsigned long long> pid = LeadingNumber(suffix, '-');
  if (!pid || !LeadingNumber(suffix, '-') || !LeadingNumber(suffix, '\0') || !suffix.empty()) return false;
  return !ProcessRuns(*pid);
}

int AtomicFileWriter::RemoveStaleTempsUnder(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                   error);
  for (const std::filesystem::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    // Kept apart from the loop's error, so that one file that cannot be examined or removed does
    // not end the walk.
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || !IsStaleTempName(it->path().filename().string())) continue;
    if (std::filesystem::remove(it->path(), ignored)) ++removed;
  }
  return removed;
}

std::filesystem::path AtomicFileWriter::MakeTempPath(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path temp = path;
    // Appended to the file name, not added as a path element: the temporary file stays in the
    // target's folder, because rename cannot cross file systems.
    temp += std::string(TempMarker) + UniqueSuffix();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return temp;
    }
    // Only a name that is already taken is worth another attempt with a new suffix.
    if (errno != EEXIST) throw Failure("cannot create", temp);
  }
  throw Failure("cannot create a temporary file for", path, EEXIST);
}

void AtomicFileWriter::Commit(const std::filesystem::path& tempPath, const std::filesystem::path& path) {
  // The content must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  int fd = ::open(tempPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    throw Failure("cannot flush", tempPath, error);
  }
  ::close(fd);
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(tempPath.c_str());
    throw Failure("cannot rename into", path, error);
  }
  SyncFolder(path.parent_path());
}

void AtomicFileWriter::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path temp = MakeTempPath(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw Failure("cannot open", temp, error);
  }
  try {
    WriteAll(fd, bytes.data(), bytes.size(), temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // close can report a write error that was held back until now, so it is checked before the old
  // file is replaced.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw Failure("cannot close", temp, error);
  }
  Commit(temp, path);
}

void AtomicFileWriter::Write(const std::filesystem::path& path, std::string_view text) {
  Write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
