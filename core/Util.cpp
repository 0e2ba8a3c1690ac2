/*
 * Gathers small helpers over other parts of the app: the bundle folder, the clock, the package
 * version and the language are each asked for at the call, with nothing kept here. Only the file
 * checksum does work of its own.
 */
#include "core/Util.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "assets/ResourcePaths.h"
#include "config/LanguageManager.h"
#include "core/Crc32.h"
#include "core/TimeSource.h"
#include "update/ServiceManager.h"

namespace club {

std::string Util::DataPath() {
  return ResourcePaths::PersistentBundleDir();
}

std::int64_t Util::GetTime() {
  const DateTime now = TimeSource::UtcNow();
  return (now.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

std::uint32_t Util::ComputeCRC32(const std::filesystem::path& path) {
  // With an error code the test does not throw; a folder gives 0 just as a missing file does.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  Crc32 crc;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (read > 0) crc.AddBytes(std::span<const std::uint8_t>(buffer.data(), read));
    // A short read means either the end or an error, and ferror tells them apart. A file of
    // exactly 65536 bytes fills the buffer once, then reads 0 bytes and ends.
    if (read < buffer.size()) {
      if (std::ferror(file.get())) {
        throw std::system_error(errno, std::generic_category(), "cannot read " + path.string());
      }
      break;
    }
  }
  return crc.Value();
}

std::string Util::GetCurAPPVersion() {
  return ServiceManager::PackResVersion.ToShortString();
}

std::int32_t Util::GetCurAPPVersionInt() {
  return ServiceManager::PackResVersion.ToShort();
}

std::int32_t Util::GetCurResourceVersion() {
  return ServiceManager::PackResVersion.ToInt();
}

std::string Util::GetCurLanuage() {
  LanguageManager* language = LanguageManager::GetInstance();
  return language == nullptr ? std::string() : language->CurrentLanguage();
}

}  // namespace club
