/*
 * Names the versioned update packages, clears old ones out of the temp folder and checks a package
 * against an expected size and CRC. Both public clean-ups run through RemovePackages, which
 * recognises package names and asks the given rule whether a versioned one goes.
 */
#include "update/PackageFiles.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/crypto/Crc32.h"
#include "core/log/LogHelper.h"
#include "platform/engine/RegularFile.h"

namespace club {

// Folder name "android" and version 12 give "android_12.7z"; RemovePackages matches this pattern,
// so the two must change together.
std::filesystem::path PackageFiles::VersionedPackagePath(const std::filesystem::path& tempDir,
                                                         const std::string& platformFolder,
                                                         std::int64_t version) {
  return tempDir / (platformFolder + "_" + std::to_string(version) + ".7z");
}

// Returns how many files were removed, 0 if the folder is missing. A package without a version
// goes without asking `goes`.
template <class Goes>
int PackageFiles::RemovePackages(const std::filesystem::path& tempDir, const std::string& platformFolder,
                                 Goes goes) {
  std::error_code error;
  if (!std::filesystem::is_directory(tempDir, error)) return 0;
  const std::string prefix = platformFolder + "_";
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tempDir, error)) {
    const std::string name = entry.path().filename().string();
    const bool unkeyed = name == platformFolder + ".7z";
    // The length test demands at least one character between prefix and ending, so "android_.7z"
    // is left alone, and keeps the substring positions below in range.
    const bool keyed = name.size() > prefix.size() + 3 && name.compare(0, prefix.size(), prefix) == 0 &&
                       name.compare(name.size() - 3, 3, ".7z") == 0;
    if (!unkeyed && !keyed) continue;
    if (keyed) {
      const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - 3);
      std::int64_t version = 0;
      const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
      // The whole middle part must be a number that fits 64 bits; otherwise the rule receives no
      // version.
      const bool numbered = failure == std::errc() && end == digits.data() + digits.size();
      if (!goes(name, numbered ? std::optional<std::int64_t>(version) : std::nullopt)) continue;
    }
    std::error_code removeError;
    // A file that is already gone is neither counted nor warned about, and a failed removal does
    // not stop the loop.
    if (std::filesystem::remove(entry.path(), removeError)) {
      ++removed;
    } else if (removeError) {
      LogHelper::Warning("cannot remove stale package " + name + ": " + removeError.message());
    }
  }
  return removed;
}

// Compares whole names, so packages with an unreadable version go too.
int PackageFiles::RemoveStalePackages(const std::filesystem::path& tempDir, const std::string& platformFolder,
                                      std::int64_t keepVersion) {
  const std::string keep = VersionedPackagePath(tempDir, platformFolder, keepVersion).filename().string();
  return RemovePackages(tempDir, platformFolder,
                        [&keep](const std::string& name, std::optional<std::int64_t>) { return name != keep; });
}

// With version 12 installed, 11 and 12 go and 13 stays; a package with an unreadable version also
// stays.
int PackageFiles::RemoveInstalledPackages(const std::filesystem::path& tempDir, const std::string& platformFolder,
                                          std::int64_t installedVersion) {
  return RemovePackages(tempDir, platformFolder,
                        [installedVersion](const std::string&, std::optional<std::int64_t> version) {
                          return version && *version <= installedVersion;
                        });
}

// Reads in blocks of 1 MiB, so memory use does not grow with the package. A file that cannot be
// opened or read gives 0.
std::uint32_t PackageFiles::FileCrc32(const std::filesystem::path& path) {
  if (!engine::RegularFile::Check(path)) return 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  Crc32 crc;
  std::vector<std::uint8_t> buffer(1 << 20);
  while (in) {
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    // The last block is usually short and ends the stream, yet its bytes still count: 1.5 MiB is
    // added as 1 MiB and then 0.5 MiB.
    const auto got = in.gcount();
    if (got <= 0) break;
    crc.AddBytes(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)));
  }
  if (in.bad()) return 0;
  return crc.Value();
}

bool PackageFiles::CheckPackage(const std::filesystem::path& path, std::uint64_t size, std::uint32_t crc) {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(path, error);
  // The size is compared first because it spares reading the whole file when the length is already
  // wrong.
  if (error || length != size) return false;
  return FileCrc32(path) == crc;
}

}  // namespace club
