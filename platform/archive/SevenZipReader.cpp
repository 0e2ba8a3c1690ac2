/*
 * Lists and extracts 7z archives with libarchive. Extraction goes over the archive twice: the
 * first pass only checks the entries, and the second checks each again, makes its folder and
 * writes its data block by block. OutputFolder supplies the descriptor of the folder an entry
 * belongs in, and files are opened relative to that descriptor rather than by full path. Failures
 * end in a result code or false, with the text in lastError_.
 */
#include "platform/archive/SevenZipReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/archive/EntryPath.h"
#include "platform/archive/Utf8Locale.h"

namespace archives {
namespace {

constexpr std::size_t kReadBlockBytes = 1 << 20;

struct ReadHandleFree {
  void operator()(struct archive* handle) const { archive_read_free(handle); }
};
using ReadHandle = std::unique_ptr<struct archive, ReadHandleFree>;

// Sole owner of a file descriptor, with -1 for none. Moving empties the source, so a descriptor is
// closed by one owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes and reports the close's own failure (a delayed write error).
  int Close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_ = -1;
};

// The text belongs to the handle and may be null, so it is copied into a string while the handle
// still exists.
std::string ErrorText(struct archive* handle) {
  const char* text = archive_error_string(handle);
  return text != nullptr ? text : "unknown archive error";
}

// Falls back to the native name when there is no UTF-8 form, then to an empty path. CheckEntry
// refuses a file with an empty path.
std::string EntryPathText(struct archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
  if (const char* native = archive_entry_pathname(entry)) return native;
  return {};
}

// A hard link carries the regular file type and differs only by its link target, so it needs a
// test of its own to end up as Other.
EntryKind KindOf(struct archive_entry* entry) {
  const auto type = archive_entry_filetype(entry);
  if (type == AE_IFDIR) return EntryKind::Folder;
  if (type == AE_IFREG && archive_entry_hardlink(entry) == nullptr) return EntryKind::File;
  return EntryKind::Other;
}

// Meant for entries KindOf calls Other, which is why a regular file type here can only be a hard
// link.
const char* OtherKindText(struct archive_entry* entry) {
  switch (archive_entry_filetype(entry)) {
    case AE_IFLNK: return "a symbolic link";
    case AE_IFCHR:
    case AE_IFBLK: return "a device node";
    case AE_IFIFO: return "a pipe";
    case AE_IFSOCK: return "a socket";
    case AE_IFREG: return "a hard link";
    default: return "an entry of unknown type";
  }
}

// Whether an entry may be extracted; fills its path segments. A folder entry without segments is the
// output folder itself.
bool CheckEntry(struct archive_entry* entry, const std::string& path, EntryPath& split,
                std::string& reason) {
  const EntryKind kind = KindOf(entry);
  if (kind == EntryKind::Other) {
    reason = OtherKindText(entry);
    return false;
  }
  if (!SplitEntryPath(path, split, reason)) return false;
  // ExtractAll takes the last segment as the file name and counts the rest as folders, so a file
  // must have at least one segment.
  if (kind == EntryKind::File && split.segments.empty()) {
    reason = "a file entry without a name";
    return false;
  }
  return true;
}

// A warning still delivers a usable entry, so reading goes on; other codes, apart from the end of
// the archive, count as failures.
bool IsHeaderRead(int status) { return status == ARCHIVE_OK || status == ARCHIVE_WARN; }

// The output folder and the last folder a file went into. Folders are opened one segment at a time
// without following links, so nothing already in the output can redirect a write outside it.
class OutputFolder {
 public:
  bool Open(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot make the output folder \"" + folder.string() + "\": " + ec.message();
      return false;
    }
    // No O_NOFOLLOW here: the output folder itself may be given through a link, and the ban on
    // links starts beneath it.
    root_.Reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root_.Valid()) {
      error = "cannot open the output folder \"" + folder.string() + "\": " + std::strerror(errno);
      return false;
    }
    return true;
  }

  // The folder holding the first `count` segments, made as needed; -1 with `error` on failure.
  int Folder(const std::vector<std::string>& segments, std::size_t count, std::string& error) {
    // The descriptor returned stays owned by this object. The caller must not close it, and may
    // use it only until the next call, which can replace the cached folder.
    if (count == 0) return root_.Get();
    // Segments hold no '/', so ending each with one gives different folders different keys: "a"
    // and "b" make "a/b/". Files that follow one another in the same folder then skip the walk.
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
      key += segments[i];
      key += '/';
    }
    if (cached_.Valid() && key == cachedKey_) return cached_.Get();
    // Emptied before the walk, so that a failure midway cannot leave a key that matches a folder
    // no longer held.
    cached_.Reset();
    cachedKey_.clear();
    UniqueFd current;
    int parent = root_.Get();
    for (std::size_t i = 0; i < count; ++i) {
      const char* name = segments[i].c_str();
      // An existing name is accepted here whatever it is; the openat below finds out whether it is
      // a real folder.
      if (::mkdirat(parent, name, 0755) != 0 && errno != EEXIST) {
        error = std::string("cannot make a folder: ") + std::strerror(errno);
        return -1;
      }
      UniqueFd next(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next.Valid()) {
        error = errno == ELOOP || errno == ENOTDIR
                    ? "\"" + segments[i] + "\" in the output is not a folder (a file or a link)"
                    : std::string("cannot open a folder: ") + std::strerror(errno);
        return -1;
      }
      // The move closes the folder one level up, which is no longer needed once the next level is
      // open. Then parent must be read again from current.
      current = std::move(next);
      parent = current.Get();
    }
    cached_ = std::move(current);
    cachedKey_ = std::move(key);
    return cached_.Get();
  }

 private:
  UniqueFd root_;
  UniqueFd cached_;
  std::string cachedKey_;
};

// Writes each block at its own offset, so a gap between blocks reads back as zeros. A short write
// carries on where it stopped: after 4 of 10 bytes, 6 remain at offset + 4. On false, errno still
// holds the cause for the caller's message.
bool WriteAll(int fd, const void* data, std::size_t size, std::int64_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, bytes, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// Only the 7z format is enabled, so archives of other formats are not read. On failure the error
// text is built before the handle is freed on return.
ReadHandle OpenArchive(const std::filesystem::path& path, std::string& error) {
  ReadHandle handle(archive_read_new());
  if (!handle) {
    error = "out of memory";
    return nullptr;
  }
  archive_read_support_format_7zip(handle.get());
  if (archive_read_open_filename(handle.get(), path.c_str(), kReadBlockBytes) != ARCHIVE_OK) {
    error = "cannot open \"" + path.string() + "\": " + ErrorText(handle.get());
    return nullptr;
  }
  return handle;
}

}  // namespace

int SevenZipReader::Fail(int result, std::string text) {
  lastError_ = std::move(text);
  return result;
}

bool SevenZipReader::List(const std::filesystem::path& archivePath,
                          std::vector<ArchiveEntry>& entries) {
  const ScopedUtf8Locale utf8Names;
  entries.clear();
  lastError_.clear();
  ReadHandle handle = OpenArchive(archivePath, lastError_);
  if (!handle) return false;
  struct archive_entry* entry = nullptr;
  for (;;) {
    // The entry belongs to the handle and is reused by the next header read, so what is listed
    // must be copied out of it now.
    const int status = archive_read_next_header(handle.get(), &entry);
    if (status == ARCHIVE_EOF) return true;
    if (!IsHeaderRead(status)) {
      entries.clear();
      lastError_ = "cannot read \"" + archivePath.string() + "\": " + ErrorText(handle.get());
      return false;
    }
    ArchiveEntry& listed = entries.emplace_back();
    listed.path = EntryPathText(entry);
    listed.kind = KindOf(entry);
    const auto size = archive_entry_size(entry);
    // The size is tested before the cast, since a negative one would become a huge unsigned
    // number.
    listed.size = listed.kind == EntryKind::File && size > 0 ? static_cast<std::uint64_t>(size) : 0;
  }
}

int SevenZipReader::ExtractAll(const std::filesystem::path& archivePath,
                               const std::filesystem::path& folder,
                               std::atomic<int>& extractedFiles, std::stop_token stop) {
  const ScopedUtf8Locale utf8Names;
  // Relaxed order is enough because the counter is only a progress figure and publishes no other
  // data.
  extractedFiles.store(0, std::memory_order_relaxed);
  lastError_.clear();
  const std::string name = archivePath.string();
  if (stop.stop_requested()) return Fail(ExtractStopped, "stopped");

  // First pass: every entry is checked before the first byte is written. 7z keeps its header apart
  // from the data, so this reads no data.
  struct archive_entry* entry = nullptr;
  EntryPath split;
  std::string reason;
  {
    ReadHandle handle = OpenArchive(archivePath, lastError_);
    if (!handle) return ExtractCannotOpen;
    // A failure on the very first header means the file could not be opened as an archive; after
    // at least one good header the same failure counts as damage.
    for (bool first = true;; first = false) {
      const int status = archive_read_next_header(handle.get(), &entry);
      if (status == ARCHIVE_EOF) break;
      if (!IsHeaderRead(status)) {
        return Fail(first ? ExtractCannotOpen : ExtractCorrupt,
                    "cannot read \"" + name + "\": " + ErrorText(handle.get()));
      }
      const std::string path = EntryPathText(entry);
      if (!CheckEntry(entry, path, split, reason)) {
        return Fail(ExtractUnsafeEntry,
                    "refused entry \"" + path + "\" of \"" + name + "\": " + reason);
      }
    }
  }

  // Made only after the first pass, so a refused archive does not even create the output folder.
  OutputFolder output;
  if (!output.Open(folder, lastError_)) return ExtractWriteFailed;

  // libarchive reads an archive forwards only, so the second pass needs a fresh handle.
  ReadHandle handle = OpenArchive(archivePath, lastError_);
  if (!handle) return ExtractCannotOpen;
  for (;;) {
    if (stop.stop_requested()) return Fail(ExtractStopped, "stopped");
    const int status = archive_read_next_header(handle.get(), &entry);
    if (status == ARCHIVE_EOF) return ExtractSucceeded;
    if (!IsHeaderRead(status)) {
      return Fail(ExtractCorrupt, "cannot read \"" + name + "\": " + ErrorText(handle.get()));
    }
    const std::string path = EntryPathText(entry);
    // Checked again: the file may have changed since the first pass.
    if (!CheckEntry(entry, path, split, reason)) {
      return Fail(ExtractUnsafeEntry,
                  "refused entry \"" + path + "\" of \"" + name + "\": " + reason);
    }
    const bool isFile = KindOf(entry) == EntryKind::File;
    // The file "a/b.txt" needs only the folder "a", while a folder entry "a/b" needs both levels.
    // CheckEntry has made sure a file has a segment to subtract.
    const std::size_t folderCount = split.segments.size() - (isFile ? 1 : 0);
    std::string error;
    const int parent = output.Folder(split.segments, folderCount, error);
    if (parent < 0) return Fail(ExtractWriteFailed, "cannot extract \"" + path + "\": " + error);
    // For a folder entry, the Folder call above has already done all the work.
    if (!isFile) continue;

    const char* fileName = split.segments.back().c_str();
    // An existing file is emptied and overwritten, keeping its own mode, whereas a link in its
    // place makes the open fail.
    UniqueFd file(::openat(parent, fileName,
                           O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.Valid()) {
      return Fail(ExtractWriteFailed,
                  "cannot create \"" + path + "\": " + std::strerror(errno));
    }
    // A file that does not come out whole is removed rather than left looking complete.
    auto failFile = [&](int result, std::string text) {
      // After a failed Close this does nothing, as Close has already given up the descriptor.
      file.Reset();
      ::unlinkat(parent, fileName, 0);
      return Fail(result, std::move(text));
    };
    for (;;) {
      const void* block = nullptr;
      std::size_t size = 0;
      la_int64_t offset = 0;
      const int read = archive_read_data_block(handle.get(), &block, &size, &offset);
      // An empty file can arrive here without a block having been written; it is still closed and
      // counted below.
      if (read == ARCHIVE_EOF) break;
      // Stricter than for headers: a mere warning while reading data also fails the file.
      if (read != ARCHIVE_OK) {
        return failFile(ExtractCorrupt, "cannot extract \"" + path + "\" from \"" + name +
                                            "\": " + ErrorText(handle.get()));
      }
      if (!WriteAll(file.Get(), block, size, offset)) {
        // The message is built from errno before failFile runs, as its close and unlink could
        // change errno.
        return failFile(ExtractWriteFailed,
                        "cannot write \"" + path + "\": " + std::strerror(errno));
      }
      // Checked after each block so that a large file can be stopped partway; the unfinished file
      // is removed and earlier ones stay.
      if (stop.stop_requested()) return failFile(ExtractStopped, "stopped");
    }
    if (file.Close() != 0) {
      return failFile(ExtractWriteFailed, "cannot write \"" + path + "\": " + std::strerror(errno));
    }
    extractedFiles.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace archives
