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
  // The file exists, has exactly `size` bytes and its CRC-32 is `crc` (read in pieces).
  static bool CheckPackage(const std::filesystem::path& path, std::uint64_t size, std::uint32_t crc);
  // CRC-32 of the whole file, read in pieces; 0 when it cannot be read.
  static std::uint32_t FileCrc32(const std::filesystem::path& path);
};

}  // namespace club
