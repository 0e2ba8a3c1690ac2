#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace java {

// The files packaged with the app (read-only), on the desktop a folder given by the
// `PackagedFilesDir` setting. Names are relative paths inside it; a name that is absolute or
// climbs out ("..") names no packaged file.
class PackagedFiles {
 public:
  static std::filesystem::path GetFolder();
  // The file's path, or nothing for a name that is not a plain relative path.
  static std::optional<std::filesystem::path> Resolve(const std::string& name);
  static bool Exists(const std::string& name);
};

// Writes and deciphers files for the Java side. Destinations are replaced atomically (the
// callers look for the destination right after the call), their folders made when missing.
class FileTransfer {
 public:
  // Throws JavaException (java.io.FileNotFoundException / IOException) on failure.
  static void Copy(const std::filesystem::path& source, const std::filesystem::path& destination);
  // AES-CBC with PKCS#7 padding; a 16-, 24- or 32-byte key picks AES-128, -192 or -256; the IV is
  // 16 bytes. Streams, so large archives need no memory of their size. Bad key, IV, length or
  // padding: JavaException, and the destination stays as it was.
  static void Decipher(const std::filesystem::path& source, const std::filesystem::path& destination,
                       const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& iv);
};

}  // namespace java
