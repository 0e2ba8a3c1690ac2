/*
 * Builds a 7z archive in a temporary file beside the target and puts it in place only once it is
 * complete. Open starts the archive, the Add methods each write a header followed by the data it
 * announced, and Close finishes the file, syncs it and renames it over the target. Until Close
 * succeeds, Abandon can drop everything, and both the destructor and a new Open call it. The
 * libarchive handle and the WriterOutput its callback writes to live and die together, the handle
 * being freed first.
 */
#include "platform/archive/SevenZipWriter.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/archive/EntryPath.h"
#include "platform/archive/Utf8Locale.h"

namespace archives {

// The temporary file the archive goes to. Once abandoned, libarchive may still flush on free, but
// nothing more reaches the disk.
struct WriterOutput {
  // Set back to -1 once Close has taken the descriptor over, so Abandon does not close it a second
  // time.
  int fd = -1;
  bool discard = false;
  std::filesystem::path tempPath;
};

namespace {

la_ssize_t WriteToOutput(struct archive* handle, void* client, const void* buffer,
                         std::size_t length) {
  auto* output = static_cast<WriterOutput*>(client);
  // Reports the bytes as written, so that libarchive can finish its clean-up without an error.
  if (output->discard) return static_cast<la_ssize_t>(length);
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t left = length;
  while (left > 0) {
    const ssize_t written = ::write(output->fd, bytes, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      // Stored on the handle, from where ErrorText later fetches it for the caller's message.
      archive_set_error(handle, errno, "cannot write the archive: %s", std::strerror(errno));
      return -1;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  return static_cast<la_ssize_t>(length);
}

struct EntryFree {
  void operator()(struct archive_entry* entry) const { archive_entry_free(entry); }
};

std::string ErrorText(struct archive* handle) {
  const char* text = archive_error_string(handle);
  return text != nullptr ? text : "unknown archive error";
}

// These are the values libarchive's 7zip writer accepts for its compression option. The return
// after the switch serves only a value outside the enum.
const char* MethodName(SevenZipMethod method) {
  switch (method) {
    case SevenZipMethod::Store: return "store";
    case SevenZipMethod::Lzma: return "lzma1";
    case SevenZipMethod::Lzma2: return "lzma2";
  }
  return "lzma2";
}

// The entry path as stored: segments joined by '/', without "." or empty segments.
bool NormalisedPath(std::string_view entryPath, std::string& normalised, std::string& error) {
  EntryPath split;
  std::string reason;
  if (!SplitEntryPath(entryPath, split, reason)) {
    error = "refused entry \"" + std::string(entryPath) + "\": " + reason;
    return false;
  }
  // Unlike extraction, which takes such a folder entry as the output folder, writing refuses a
  // path like "./" that leaves no segments.
  if (split.segments.empty()) {
    error = "refused entry \"" + std::string(entryPath) + "\": it names nothing";
    return false;
  }
  normalised.clear();
  for (const std::string& segment : split.segments) {
    if (!normalised.empty()) normalised += '/';
    normalised += segment;
  }
  return true;
}

}  // namespace

SevenZipWriter::SevenZipWriter() = default;
SevenZipWriter::~SevenZipWriter() { Abandon(); }

bool SevenZipWriter::Fail(std::string text) {
  lastError_ = std::move(text);
  return false;
}

// The order matters. Freeing the handle may still call WriteToOutput, so discard is set first and
// the descriptor and WriterOutput go last. Each part tests its own state, so a repeated call or
// one after a half-finished Open does no harm.
void SevenZipWriter::Abandon() {
  if (output_) output_->discard = true;
  if (handle_ != nullptr) {
    archive_write_free(handle_);
    handle_ = nullptr;
  }
  if (output_) {
    if (output_->fd >= 0) ::close(output_->fd);
    ::unlink(output_->tempPath.c_str());
    output_.reset();
  }
}

bool SevenZipWriter::Open(const std::filesystem::path& archivePath, SevenZipMethod method,
                          int level) {
  const ScopedUtf8Locale utf8Names;
  // An archive still open from before is dropped, not finished.
  Abandon();
  lastError_.clear();
  if (level < 0 || level > 9) return Fail("level must be 0 to 9, not " + std::to_string(level));
  path_ = archivePath;
  // mkostemp replaces the X characters in place, so pattern then holds the real name. Being in the
  // target's folder keeps the later rename within one file system.
  std::string pattern = archivePath.string() + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    return Fail("cannot create a file beside \"" + archivePath.string() + "\": " +
                std::strerror(errno));
  }
  output_ = std::make_unique<WriterOutput>();
  output_->fd = fd;
  output_->tempPath = pattern;
  handle_ = archive_write_new();
  if (handle_ == nullptr) {
    Abandon();
    return Fail("out of memory");
  }
  // For Lzma2 at level 9 this gives "7zip:compression=lzma2,7zip:compression-level=9".
  const std::string options = std::string("7zip:compression=") + MethodName(method) +
                              ",7zip:compression-level=" + std::to_string(level);
  // The format comes first because the options are addressed to it, and opening comes last because
  // it fixes the set-up. The callback keeps the raw WriterOutput pointer, so output_ must outlive
  // the handle.
  if (archive_write_set_format_7zip(handle_) != ARCHIVE_OK ||
      archive_write_set_options(handle_, options.c_str()) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(handle_, 1) != ARCHIVE_OK ||  // no padding
      archive_write_open(handle_, output_.get(), nullptr, WriteToOutput, nullptr) != ARCHIVE_OK) {
    // Copied out first, since Abandon frees the handle that owns the text.
    std::string error = ErrorText(handle_);
    Abandon();
    return Fail("cannot start \"" + archivePath.string() + "\": " + error);
  }
  return true;
}

bool SevenZipWriter::WriteHeader(std::string_view entryPath, bool folder, std::int64_t size) {
  const ScopedUtf8Locale utf8Names;
  if (handle_ == nullptr) return Fail("no archive is open");
  std::string normalised;
  if (!NormalisedPath(entryPath, normalised, lastError_)) return false;
  std::unique_ptr<struct archive_entry, EntryFree> entry(archive_entry_new());
  if (!entry) return Fail("out of memory");
  archive_entry_set_pathname_utf8(entry.get(), normalised.c_str());
  archive_entry_set_filetype(entry.get(), folder ? AE_IFDIR : AE_IFREG);
  archive_entry_set_perm(entry.get(), folder ? 0755 : 0644);
  // The size is declared before the data, so callers must know it up front and then supply exactly
  // that many bytes.
  archive_entry_set_size(entry.get(), folder ? 0 : size);
  if (archive_write_header(handle_, entry.get()) != ARCHIVE_OK) {
    return Fail("cannot add \"" + normalised + "\": " + ErrorText(handle_));
  }
  return true;
}

// Adds to the entry of the latest header, so it may only follow a successful WriteHeader, which
// also checks that an archive is open.
bool SevenZipWriter::WriteData(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const la_ssize_t written = archive_write_data(handle_, bytes, size);
    // Zero counts as a failure too, or the loop would never end.
    if (written <= 0) return Fail("cannot write entry data: " + ErrorText(handle_));
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SevenZipWriter::AddFolder(std::string_view entryPath) {
  return WriteHeader(entryPath, true, 0);
}

bool SevenZipWriter::AddFile(std::string_view entryPath, std::span<const std::uint8_t> data) {
  return WriteHeader(entryPath, false, static_cast<std::int64_t>(data.size())) &&
         WriteData(data.data(), data.size());
}

bool SevenZipWriter::AddFile(std::string_view entryPath, std::string_view text) {
  return WriteHeader(entryPath, false, static_cast<std::int64_t>(text.size())) &&
         WriteData(text.data(), text.size());
}

bool SevenZipWriter::AddFileFromDisk(std::string_view entryPath,
                                     const std::filesystem::path& source) {
  // A link as the last part of the path makes the open fail instead of being followed.
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return Fail("cannot open \"" + source.string() + "\": " + std::strerror(errno));
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asking the open descriptor rather than the path ties the check and the size to the very file
  // that is read below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return Fail("\"" + source.string() + "\" is not a regular file");
  }
  if (!WriteHeader(entryPath, false, info.st_size)) return false;
  std::vector<char> buffer(std::size_t{1} << 20);
  // The header has fixed the size, so reading stops there even if the file grows. With 1500000
  // bytes, the first full read takes 1048576 and the next at most 451424. A file that shrinks is
  // an error, as the announced bytes cannot be supplied.
  std::int64_t left = info.st_size;
  while (left > 0) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      return Fail("cannot read \"" + source.string() + "\": " +
                  (got < 0 ? std::strerror(errno) : "it got shorter while being read"));
    }
    const auto take = static_cast<std::size_t>(std::min<std::int64_t>(got, left));
    if (!WriteData(buffer.data(), take)) return false;
    left -= static_cast<std::int64_t>(take);
  }
  return true;
}

bool SevenZipWriter::AddTree(const std::filesystem::path& folder, std::string_view entryPrefix) {
  std::error_code ec;
  std::vector<std::filesystem::path> found;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    found.push_back(it->path());
  }
  if (ec) return Fail("cannot read the folder \"" + folder.string() + "\": " + ec.message());
  // Directory order varies between file systems; sorting gives the same tree the same entry order,
  // with a folder ahead of its contents.
  std::sort(found.begin(), found.end());
  const std::string prefix = entryPrefix.empty() ? std::string() : std::string(entryPrefix) + "/";
  for (const std::filesystem::path& item : found) {
    // With folder "data" and prefix "res", the file "data/x/y.txt" is stored as "res/x/y.txt". The
    // top folder gets no entry of its own.
    const std::string entryPath = prefix + item.lexically_relative(folder).generic_string();
    // Looks at the item itself, not at a link's target, so a link ends in the last branch. Entries
    // added before such a failure remain in the open archive.
    const auto status = std::filesystem::symlink_status(item, ec);
    if (ec) return Fail("cannot read \"" + item.string() + "\": " + ec.message());
    if (std::filesystem::is_directory(status)) {
      if (!AddFolder(entryPath)) return false;
    } else if (std::filesystem::is_regular_file(status)) {
      if (!AddFileFromDisk(entryPath, item)) return false;
    } else {
      return Fail("\"" + item.string() + "\" is a link or a special file");
    }
  }
  return true;
}

bool SevenZipWriter::Close() {
  const ScopedUtf8Locale utf8Names;
  if (handle_ == nullptr) return Fail("no archive is open");
  // Writes out the rest of the archive through the callback, so the descriptor must stay open
  // until this returns.
  const int closed = archive_write_close(handle_);
  std::string error = closed == ARCHIVE_OK ? std::string() : ErrorText(handle_);
  if (closed != ARCHIVE_OK) {
    Abandon();
    return Fail("cannot finish \"" + path_.string() + "\": " + error);
  }
  archive_write_free(handle_);
  handle_ = nullptr;
  const int fd = std::exchange(output_->fd, -1);
  std::string failure;
  // mkostemp creates the file readable by its owner only, hence the wider mode. The sync comes
  // before the rename, so the final name is not given to data that has yet to reach the disk.
  if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) failure = std::strerror(errno);
  if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  // Replaces an existing archive in one step. It is skipped after an earlier failure, which leaves
  // the old archive as it was.
  if (failure.empty() && ::rename(output_->tempPath.c_str(), path_.c_str()) != 0) {
    failure = std::strerror(errno);
  }
  if (!failure.empty()) {
    Abandon();
    return Fail("cannot write \"" + path_.string() + "\": " + failure);
  }
  // The temporary name is gone after the rename; dropping the record keeps a later Abandon from
  // unlinking that path.
  output_.reset();
  return true;
}

}  // namespace archives
