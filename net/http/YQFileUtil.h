#pragma once

#include <filesystem>
#include <string>

namespace club {

// File helpers of the account SDK family.
class YQFileUtil {
 public:
  // MD5 of the file's bytes as lower-case hex; "" (after a logged error) when it cannot be read.
  static std::string FileMd5(const std::filesystem::path& path);
  // Deletes a file, or a folder with everything in it; nothing for a missing path.
  static void DeletePath(const std::filesystem::path& path);
};

}  // namespace club
