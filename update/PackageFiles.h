#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace club {

// The downloaded package files of the temp folder: one partial file per target version, so that a
// resumed download never appends the bytes of one version to those of another.
class PackageFiles {
 public:
  // "{tempDir}/{platformFolder}_{version}.7z".
  static std::filesystem::path VersionedPackagePath(const std::filesystem::path& tempDir,
                                                    const std::string& platformFolder, std::int64_t version);
  // Removes the package files of the temp folder for every version but `keepVersion` (and the
  // unkeyed "{platformFolder}.7z" of older clients). Returns how many were removed.
  static int RemoveStalePackages(const std::filesystem::path& tempDir, const std::string& platformFolder,
                                 std::int64_t keepVersion);
  // Removes the package files of versions up to `installedVersion` (their content is in place; a
  // run killed between storing the version and removing its package leaves one) and the unkeyed
  // one; a partial download of a newer version stays for its resume. Returns how many were removed.
  static int RemoveInstalledPackages(const std::filesystem::path& tempDir, const std::string& platformFolder,
                                     std::int64_t installedVersion);
  // The file exists, has exactly `size` bytes and its CRC-32 is `crc` (read in pieces).
  static bool CheckPackage(const std::filesystem::path& path, std::uint64_t size, std::uint32_t crc);
  // CRC-32 of the whole file, read in pieces; 0 when it cannot be read.
  static std::uint32_t FileCrc32(const std::filesystem::path& path);

 private:
  // Removes the unkeyed package and every keyed one for which `goes(name, version)` holds (the
  // version is nullopt when the key is no number).
  template <class Goes>
  static int RemovePackages(const std::filesystem::path& tempDir, const std::string& platformFolder, Goes goes);
};

}  // namespace club
