/*
 * Downloads one file over HTTP and continues from the bytes already on disk. StartDownload
 * launches Run on a worker; Run calls Transfer, which asks for the remote length with a HEAD
 * request and passes it to FetchResumable for the actual transfer. Progress, result and failure
 * text flow back through a State object shared by owner and worker. FetchResumable needs no State,
 * so it also serves callers that have their own thread and already know the length.
 */
#include "update/HttpFileDownloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "core/log/LogHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/web/BlockingHttp.h"

namespace club {
namespace {

// A transfer that got no answer: the failure's name and the HTTP library's words.
std::string TransferFailure(const engine::BlockingHttpResult& result) {
  std::string text = engine::HttpFailureName(result.failure);
  if (!result.errorText.empty()) text += ": " + result.errorText;
  return text;
}

// "bytes first-last/length": true when it starts at `offset` and names `total` (or "*") as length.
bool ContentRangeFits(const std::string& value, std::uint64_t offset, std::uint64_t total) {
  std::string_view text(value);
  constexpr std::string_view unit = "bytes ";
  if (text.substr(0, unit.size()) != unit) return false;
  text.remove_prefix(unit.size());
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), first);
  // Traced for offset 100 and total 300: "bytes 100-299/300" gives first 100, last 299 and length
  // "300", and is accepted. The end-of-text checks come before each dereference, so a value cut
  // off after a number is refused and not read past its end.
  if (r.ec != std::errc() || r.ptr == text.data() + text.size() || *r.ptr != '-') return false;
  const char* p = r.ptr + 1;
  r = std::from_chars(p, text.data() + text.size(), last);
  if (r.ec != std::errc() || r.ptr == text.data() + text.size() || *r.ptr != '/') return false;
  const std::string_view length(r.ptr + 1, static_cast<std::size_t>(text.data() + text.size() - r.ptr - 1));
  // The range must begin exactly where the local file ends; any other start would leave a gap or
  // write bytes at the wrong place.
  if (first != offset || last < first) return false;
  if (length == "*") return last < total;
  std::uint64_t announced = 0;
  r = std::from_chars(length.data(), length.data() + length.size(), announced);
  // The last position is inclusive, so for 300 bytes the highest valid one is 299. The number must
  // also fill the rest of the text, so "300x" does not pass as 300.
  return r.ec == std::errc() && r.ptr == length.data() + length.size() && announced == total && last < total;
}

// Sole owner of a file descriptor. Copying is disabled because two owners would close the same
// number twice; the destructor covers the paths of FetchResumable that return early or throw.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now and reports a failed close (data that never reached the disk).
  bool Close() {
    const int fd = fd_;
    // Cleared before the close, so the destructor does not close the number again, even when this
    // close reports an error.
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// A single write may take fewer bytes than asked: of 100 bytes it may accept 60, and the loop then
// offers the remaining 40. An interrupted call is repeated; any other error returns false and may
// leave part of the data in the file.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

HttpFileDownloader::~HttpFileDownloader() {
  // Two signals are set: the cancel flag is read by Transfer's progress callback at each chunk,
  // while the stop request reaches the HTTP calls through their stop token.
  state_->cancel.store(true);
  worker_.RequestStop();
  worker_.Release();
}

// Byte counts, cancel flag and failure text are left as they are; StartDownload replaces the whole
// State and so clears those as well.
void HttpFileDownloader::Reset() {
  state_->progress.store(0.0f);
  state_->isFailed.store(false);
  state_->isDone.store(false);
}

void HttpFileDownloader::StartDownload(const std::string& url, const std::filesystem::path& localPath) {
  if (worker_.Started()) {
    worker_.RequestStop();
    worker_.Release();
  }
  // A worker that outlived a cancel keeps its own state; this download starts on a fresh one.
  state_ = std::make_shared<State>();
  if (engine::Application::GetInternetReachability() == engine::NetworkReachability::NotReachable) {
    state_->failure = "no network";
    // No worker exists on this path, so the State is finished here on the caller's thread. The
    // reason is stored first because readers look at it once isDone is set.
    state_->Finish(true);
    return;
  }
  // The lambda holds its own reference to the State and copies of both arguments, so it does not
  // depend on this object or on the caller's strings.
  worker_ = WorkerThread("HttpFileDownloader", [state = state_, url, localPath](std::stop_token stop) {
    Run(*state, url, localPath, stop);
  });
}

std::int64_t HttpFileDownloader::GetContentLength(const std::string& url, std::stop_token stop, std::string* why) {
  engine::BlockingHttpRequest request;
  request.stop = stop;
  request.url = url;
  request.method = "HEAD";
  request.timeoutMs = TimeoutMs;
  const engine::BlockingHttpResult result = engine::BlockingHttp::Perform(request);
  std::string reason;
  std::int64_t length = -1;
  if (!result.Answered()) {
    reason = TransferFailure(result);
  } else if (result.status != 200) {
    reason = "HTTP status " + std::to_string(result.status);
  } else if (const auto it = result.headers.find("Content-Length"); it == result.headers.end()) {
    reason = "the server gives no length";
  } else {
    const std::string& text = it->second;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole text must be a non-negative number; "12a" stops at the letter and is refused. A
    // length of 0 passes here and is left to the caller.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || length < 0) {
      length = -1;
      reason = "the server gives the length \"" + text + "\"";
    }
  }
  if (why != nullptr && length < 0) *why = reason;
  return length;
}

void HttpFileDownloader::State::Finish(bool failed) {
  if (failed) isFailed.store(true, std::memory_order_release);
  // Stored last with release order: a reader that sees true through the acquire load in IsDone
  // also sees isFailed and the failure text written before it.
  isDone.store(true, std::memory_order_release);
}

void HttpFileDownloader::Run(State& state, const std::string& url, const std::filesystem::path& localPath,
                             std::stop_token stop) {
  state.progress.store(0.0f);
  state.bytes.store(0);
  state.total.store(-1);
  bool ok = false;
  // Local file errors arrive as exceptions; they are turned into a failed State here, so the owner
  // still sees IsDone.
  try {
    ok = Transfer(state, url, localPath, stop);
  } catch (const std::exception& error) {
    LogHelper::ErrorFormat("Update thread error--check file---{0}", error.what());
    state.failure = error.what();
  }
  // A stop through the progress callback leaves no reason behind, so one is filled in from the
  // cancel flag.
  if (!ok && state.failure.empty()) state.failure = state.cancel.load() ? "cancelled" : "the file is incomplete";
  state.Finish(!ok);
}

bool HttpFileDownloader::Transfer(State& state, const std::string& url,
                                  const std::filesystem::path& localPath, std::stop_token stop) {
  if (localPath.has_parent_path()) std::filesystem::create_directories(localPath.parent_path());
  const std::int64_t remote = GetContentLength(url, stop, &state.failure);
  if (remote < 1) {
    // GetContentLength gives a reason only for negative results, so the zero case needs its own.
    // Rejecting it also keeps the division in the progress callback below away from zero.
    if (remote == 0) state.failure = "the server gives the length 0";
    return false;
  }
  const auto total = static_cast<std::uint64_t>(remote);
  state.total.store(remote);
  return FetchResumable(url, localPath, total, stop, [&state, total](std::uint64_t onDisk) {
    // FetchResumable calls back once before it transfers anything, so the first value is the
    // resume point. It is 0 for a new file and for an overlong one that was just emptied.
    if (state.resumedFrom.load() < 0) {
      state.resumedFrom.store(static_cast<std::int64_t>(onDisk));
      if (onDisk > 0) LogHelper::Log("HttpFileDownloader: resuming at byte " + std::to_string(onDisk));
    }
    state.bytes.store(onDisk, std::memory_order_release);
    state.progress.store(static_cast<float>(static_cast<double>(onDisk) / static_cast<double>(total)),
                         std::memory_order_release);
    return !state.cancel.load(std::memory_order_acquire);
  }, &state.failure);
}

bool HttpFileDownloader::FetchResumable(const std::string& url, const std::filesystem::path& localPath,
                                        std::uint64_t total, std::stop_token stop,
                                        const std::function<bool(std::uint64_t)>& onProgress, std::string* why) {
  if (localPath.has_parent_path()) std::filesystem::create_directories(localPath.parent_path());
  // Opened without O_TRUNC, because the existing bytes are what a resume builds on.
  FileHandle file(::open(localPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (file.Get() < 0) throw std::system_error(errno, std::generic_category(), localPath.string());
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw std::system_error(errno, std::generic_category(), "fstat");
  std::uint64_t offset = static_cast<std::uint64_t>(info.st_size);
  if (offset > total) {
    // Not a prefix of this file: start again from nothing.
    LogHelper::Warning("HttpFileDownloader: local file longer than the remote one, fetching again");
    if (::ftruncate(file.Get(), 0) != 0) throw std::system_error(errno, std::generic_category(), "ftruncate");
    offset = 0;
  }
  // Reports the starting point before any request. If the callback declines, or the file already
  // has all its bytes, no request is sent and only the size check at the end decides.
  bool keepGoing = onProgress(offset);
  if (offset < total && keepGoing) {
    if (::lseek(file.Get(), static_cast<off_t>(offset), SEEK_SET) < 0)
      throw std::system_error(errno, std::generic_category(), "lseek");
    const bool ranged = offset > 0;
    bool accepted = false;
    bool writeFailed = false;
    std::string refusal;
    engine::BlockingHttpRequest request;
    request.url = url;
    request.timeoutMs = 0;
    request.connectTimeoutMs = TimeoutMs;
    request.stallTimeoutMs = TimeoutMs;
    // Only a partial file asks for a range; with 400 of 1000 bytes on disk the request starts at
    // byte 400.
    if (ranged) request.rangeFrom = static_cast<std::int64_t>(offset);
    request.stop = stop;
    request.onHeaders = [&](long status, const engine::HttpHeaders& headers) {
      if (status == 200) {
        // The whole body comes (a server that ignores Range): it replaces the partial file.
        if (ranged && (::ftruncate(file.Get(), 0) != 0 || ::lseek(file.Get(), 0, SEEK_SET) != 0)) {
          writeFailed = true;
          return;
        }
        // Counting restarts with the body, otherwise the 400 bytes just dropped would make the
        // full 1000 look like too many.
        offset = 0;
        accepted = true;
      } else if (status == 206 && ranged) {
        const auto it = headers.find("Content-Range");
        accepted = it != headers.end() && ContentRangeFits(it->second, offset, total);
        if (!accepted)
          refusal = it == headers.end() ? "206 without Content-Range" : "Content-Range " + it->second;
      } else {
        refusal = "status " + std::to_string(status);
      }
    };
    request.onBody = [&](std::span<const std::uint8_t> chunk) {
      // The body of a refused answer, such as an error page, is dropped here and does not get into
      // the partial file.
      if (!accepted || writeFailed || !keepGoing) return false;
      // The subtraction cannot wrap, since offset never exceeds total. At 900 of 1000 bytes a
      // chunk of 150 is refused whole, and the 900 stay on disk.
      if (chunk.size() > total - offset) {
        refusal = "more bytes than announced";
        return false;
      }
      if (!WriteAll(file.Get(), chunk.data(), chunk.size())) {
        writeFailed = true;
        return false;
      }
      offset += chunk.size();
      keepGoing = onProgress(offset);
      return keepGoing;
    };
    const engine::BlockingHttpResult result = engine::BlockingHttp::Perform(request);
    // Reports the final offset even if no chunk followed the headers, for example after a 200
    // answer reset it to 0. The return value no longer matters.
    onProgress(offset);
    if (writeFailed) throw std::system_error(errno, std::generic_category(), "write " + localPath.string());
    if (!refusal.empty()) {
      LogHelper::ErrorFormat("Update thread error---download---{0}", refusal);
      if (why != nullptr) *why = refusal.rfind("status ", 0) == 0 ? "HTTP " + refusal : refusal;
      return false;
    }
    // Write errors and refusals were handled first, so the specific cause is reported and not the
    // aborted transfer it led to. A cancelled transfer logs nothing and falls through to the size
    // check, which fails unless the last byte had already arrived.
    if (!result.Answered() && result.failure != engine::HttpFailure::Cancelled) {
      LogHelper::ErrorFormat("Update thread error---download---{0}", engine::HttpFailureName(result.failure));
      if (why != nullptr) *why = TransferFailure(result);
      return false;
    }
  }
  if (!file.Close()) throw std::system_error(errno, std::generic_category(), "close " + localPath.string());
  std::error_code error;
  const std::uintmax_t onDisk = std::filesystem::file_size(localPath, error);
  // Both the size found through the path and the count kept here must match, so a short transfer
  // or a differing file on disk is not taken for success.
  return !error && onDisk == total && offset == total;
}

}  // namespace club
