/*
 * Implements the receivers of a response body: a base with neutral defaults, one that collects
 * bytes in memory, and one that streams them to a temporary file. The file handler opens its
 * temporary file on the first chunk, or in Complete for an empty body, and only Complete moves it
 * to the final path. Failure, Abandon and destruction all go through the same clean-up.
 */
#include "platform/engine/web/DownloadHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/AtomicFileWriter.h"

namespace engine {

DownloadHandler::~DownloadHandler() = default;
bool DownloadHandler::OnContentLength(std::uint64_t) {
  return true;
}
bool DownloadHandler::Complete() {
  return true;
}
void DownloadHandler::Abandon() {}

const std::vector<std::uint8_t>& DownloadHandler::GetData() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<std::uint8_t> none;
  return none;
}

std::string DownloadHandler::GetText() const {
  const auto& data = GetData();
  return std::string(data.begin(), data.end());
}

std::string DownloadHandler::GetError() const {
  return {};
}

bool DownloadHandlerBuffer::OnContentLength(std::uint64_t length) {
  // The request has refused lengths above the limit already; a lying header must still not make
  // us reserve much.
  constexpr std::uint64_t maxReserve = 64ULL << 20;
  // The reservation only saves regrowth; a longer body still arrives through insert.
  if (length <= maxReserve && length <= GetBodyLimit()) data_.reserve(static_cast<std::size_t>(length));
  return true;
}

bool DownloadHandlerBuffer::ReceiveData(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;  // an empty chunk may come without a buffer
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return true;
}

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path path, std::uint64_t bodyLimit)
    : DownloadHandler(bodyLimit), path_(std::move(path)) {}

DownloadHandlerFile::~DownloadHandlerFile() {
  CloseAndRemoveTemp();
}

bool DownloadHandlerFile::Open() {
  try {
    if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path());
    temp_ = AtomicFileWriter::MakeTempPath(path_);
  } catch (const std::exception& error) {
    error_ = error.what();
    return false;
  }
  // There is no O_CREAT, so the temporary file must already exist when it is opened here.
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot open " + temp_.string() + ": " + std::strerror(errno);
    CloseAndRemoveTemp();
    return false;
  }
  return true;
}

bool DownloadHandlerFile::ReceiveData(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0 && !Open()) return false;
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // A write may take only part of the data: if 4096 bytes are offered and 1000 written, the loop
    // goes on with the remaining 3096.
    ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = "cannot write " + temp_.string() + ": " + std::strerror(errno);
      CloseAndRemoveTemp();
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    written_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool DownloadHandlerFile::Complete() {
  // Tested before Open, so a refused empty body does not create a temporary file just to delete
  // it.
  if (written_ == 0 && refuseEmpty_) {
    error_ = "nothing to write to " + path_.string();
    CloseAndRemoveTemp();
    return false;
  }
  if (fd_ < 0 && !Open()) return false;  // an empty body still makes an (empty) file
  ::close(fd_);
  // Marks the descriptor as closed, so that the destructor does not close a number the system may
  // have reused.
  fd_ = -1;
  try {
    AtomicFileWriter::Commit(temp_, path_);
    // Forgetting the name keeps the destructor from unlinking a path that is no longer this
    // handler's.
    temp_.clear();
    return true;
  } catch (const std::exception& error) {
    error_ = error.what();
    temp_.clear();  // Commit removed it
    return false;
  }
}

void DownloadHandlerFile::Abandon() {
  CloseAndRemoveTemp();
}

// Can be called repeatedly: both members are reset, so the destructor does nothing more after a
// failure or Abandon.
void DownloadHandlerFile::CloseAndRemoveTemp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace engine
