#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace club {

// The shared static helpers that host code and scripts call (the members the start-up road needs).
class Util {
 public:
  // The downloaded bundle folder (ResourcePaths::PersistentBundleDir).
  static std::string DataPath();
  // A 64-bit process.
  static constexpr bool IsArm64bit() { return sizeof(void*) == 8; }
  // Milliseconds since 1970-01-01 00:00 UTC by the engine's wall clock, fraction dropped.
  static std::int64_t GetTime();
  // The CRC-32 of the whole file; 0 when no file is there. Throws std::system_error when an
  // existing file cannot be read.
  static std::uint32_t ComputeCRC32(const std::filesystem::path& path);

  // The client version: "{major}.{minor}", major * 100 + minor, and
  // major * 10000000 + minor * 10000 + build.
  static std::string GetCurAPPVersion();
  static std::int32_t GetCurAPPVersionInt();
  static std::int32_t GetCurResourceVersion();
  // The current language's name (through the language manager's single instance); empty once the
  // language manager is released.
  static std::string GetCurLanuage();
};

}  // namespace club
