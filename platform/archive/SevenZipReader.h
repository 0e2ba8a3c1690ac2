#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace archives {

enum class EntryKind { File, Folder, Other };

struct ArchiveEntry {
  std::string path;         // as stored in the archive
  std::uint64_t size = 0;   // uncompressed bytes; 0 for folders and links
  EntryKind kind = EntryKind::File;
};

// Results of SevenZipReader::ExtractAll. 0 is never returned: callers read 0 as "still running".
enum ExtractResult : int {
  ExtractSucceeded = 1,
  ExtractCannotOpen = -1,    // missing, unreadable, not a 7z archive, or its header is damaged
  ExtractUnsafeEntry = -2,   // an absolute path, a ".." segment, a link or a device node: nothing written
  ExtractCorrupt = -3,       // the data is truncated, damaged or fails its checksum
  ExtractWriteFailed = -4,   // a folder or file of the output could not be made or written
  ExtractStopped = -5,       // the stop token asked the extraction to end
};

// Reads 7z archives. One reader serves one thread at a time; it keeps the text of its last failure.
class SevenZipReader {
 public:
  // Every entry, folders included, in archive order. False (and no entries) when the archive cannot
  // be read.
  bool List(const std::filesystem::path& archive, std::vector<ArchiveEntry>& entries);

  // Extracts the whole archive into `folder` (made when missing), keeping the entries' folder paths,
  // on the calling thread. `extractedFiles` is set to 0, then raised after each file is complete.
  // Every entry is checked before anything is written; files are written beneath `folder` only, never
  // through a link found there. A file whose data fails is removed; files completed before it stay.
  int ExtractAll(const std::filesystem::path& archive, const std::filesystem::path& folder,
                 std::atomic<int>& extractedFiles, std::stop_token stop = {});

  const std::string& LastError() const { return lastError_; }

 private:
  int Fail(int result, std::string text);

  std::string lastError_;
};

}  // namespace archives
