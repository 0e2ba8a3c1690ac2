#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct archive;

namespace archives {

struct WriterOutput;

enum class SevenZipMethod { Store, Lzma, Lzma2 };

// Writes a 7z archive for the project's tools and tests. Entries are files and folders with relative
// paths (no "..", no links); times are left out so equal input gives equal archives. The archive is
// built in a temporary file beside its path and renamed into place by Close(), so a reader never sees
// half an archive; a writer destroyed without Close() leaves nothing behind.
class SevenZipWriter {
 public:
  SevenZipWriter();
  SevenZipWriter(const SevenZipWriter&) = delete;
  SevenZipWriter& operator=(const SevenZipWriter&) = delete;
  ~SevenZipWriter();

  // `level` 0 to 9 for the LZMA methods.
  bool Open(const std::filesystem::path& archivePath, SevenZipMethod method = SevenZipMethod::Lzma2,
            int level = 6);
  bool AddFolder(std::string_view entryPath);
  bool AddFile(std::string_view entryPath, std::span<const std::uint8_t> data);
  bool AddFile(std::string_view entryPath, std::string_view text);
  bool AddFileFromDisk(std::string_view entryPath, const std::filesystem::path& source);
  // Every folder and file beneath `folder`, in name order, with paths relative to it (below
  // `entryPrefix` when given). Fails on links and special files.
  bool AddTree(const std::filesystem::path& folder, std::string_view entryPrefix = {});
  // Finishes the archive, flushes it to disk and renames it into place.
  bool Close();

  const std::string& LastError() const { return lastError_; }

 private:
  bool Fail(std::string text);
  bool WriteHeader(std::string_view entryPath, bool folder, std::int64_t size);
  bool WriteData(const void* data, std::size_t size);
  void Abandon();

  struct archive* handle_ = nullptr;
  std::unique_ptr<WriterOutput> output_;
  std::filesystem::path path_;
  std::string lastError_;
};

}  // namespace archives
