#include "platform/engine/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::system_error Failure(const std::string& what, const std::filesystem::path& path, int error = errno) {
  return std::system_error(error, std::generic_category(), what + " " + path.string());
}

std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed = std::random_device{}();
  return std::to_string(::getpid()) + "-" + std::to_string(seed % 1000000007ULL) + "-" +
         std::to_string(counter.fetch_add(1));
}

void SyncFolder(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a folder we cannot open cannot be synced either
  ::fsync(fd);
  ::close(fd);
}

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

}  // namespace

std::filesystem::path AtomicFileWriter::MakeTempPath(const std::filesystem::path& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path temp = path;
    temp += std::string(TempMarker) + UniqueSuffix();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return temp;
    }
    if (errno != EEXIST) throw Failure("cannot create", temp);
  }
  throw Failure("cannot create a temporary file for", path, EEXIST);
}

void AtomicFileWriter::Commit(const std::filesystem::path& tempPath, const std::filesystem::path& path) {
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

int AtomicFileWriter::RemoveStaleTemps(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + TempMarker;
  std::error_code error;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
  }
  return removed;
}

}  // namespace engine
