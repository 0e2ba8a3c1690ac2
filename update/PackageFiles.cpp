#include "update/PackageFiles.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "core/Crc32.h"
#include "core/LogHelper.h"

namespace club {

std::filesystem::path PackageFiles::VersionedPackagePath(const std::filesystem::path& tempDir,
                                                         const std::string& platformFolder,
                                                         std::int64_t version) {
  return tempDir / (platformFolder + "_" + std::to_string(version) + ".7z");
}

int PackageFiles::RemoveStalePackages(const std::filesystem::path& tempDir, const std::string& platformFolder,
                                      std::int64_t keepVersion) {
  std::error_code error;
  if (!std::filesystem::is_directory(tempDir, error)) return 0;
  const std::string keep = VersionedPackagePath(tempDir, platformFolder, keepVersion).filename().string();
  const std::string prefix = platformFolder + "_";
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tempDir, error)) {
    const std::string name = entry.path().filename().string();
    const bool unkeyed = name == platformFolder + ".7z";
    const bool keyed = name.size() > prefix.size() + 3 && name.compare(0, prefix.size(), prefix) == 0 &&
                       name.compare(name.size() - 3, 3, ".7z") == 0;
    if ((!unkeyed && !keyed) || name == keep) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry.path(), removeError)) {
      ++removed;
    } else if (removeError) {
      LogHelper::Warning("cannot remove stale package " + name + ": " + removeError.message());
    }
  }
  return removed;
}

std::uint32_t PackageFiles::FileCrc32(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  Crc32 crc;
  std::vector<std::uint8_t> buffer(1 << 20);
  while (in) {
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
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
  if (error || length != size) return false;
  return FileCrc32(path) == crc;
}

}  // namespace club
