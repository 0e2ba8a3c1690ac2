#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

// Replaces a whole file so that a reader (this run or the next) sees the old content or the new,
// never a torn file: a uniquely named temporary file in the same folder, fsync, rename, fsync of
// the folder. Any thread.
class AtomicFileWriter {
 public:
  // Throws std::system_error when the folder cannot be written or the rename fails; the
  // temporary file is removed again on every failure and the old file stays as it was.
  static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  static void Write(const std::filesystem::path& path, std::string_view text);

  // A new temporary file next to `path` (created exclusively), for writers that stream their
  // content; finish with Commit (fsync + rename) or remove it.
  static std::filesystem::path MakeTempPath(const std::filesystem::path& path);
  // fsyncs the written temporary file, renames it over `path` and fsyncs the folder. Throws
  // std::system_error (the temporary file is then removed).
  static void Commit(const std::filesystem::path& tempPath, const std::filesystem::path& path);

  // Removes, in `folder` and every folder below it, the temporary files of writers that are gone:
  // files named "<target>.tmp-<pid>-<n>-<n>" whose process no longer runs (a live writer, this
  // run's own included, keeps its file). For the start of a run, over its whole data folder.
  // Returns how many were removed.
  static int RemoveStaleTempsUnder(const std::filesystem::path& folder);
  // Whether `name` is a temporary file name of a writer whose process no longer runs.
  static bool IsStaleTempName(std::string_view name);

  // Temporary files are named after the target followed by this marker and a unique suffix.
  static constexpr const char* TempMarker = ".tmp-";
};

}  // namespace engine
