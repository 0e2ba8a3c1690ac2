/*
 * Hashes a file or deletes a path, logging a failed hash or removal instead of passing the failure
 * on.
 */
#include "net/http/YQFileUtil.h"

#include <stdexcept>

#include "core/crypto/Md5.h"
#include "platform/engine/Console.h"

namespace club {

std::string YQFileUtil::FileMd5(const std::filesystem::path& path) {
  try {
    return Md5::FileHex(path);
  } catch (const std::exception& error) {
    engine::Console::LogException(error);
    return {};
  }
}

void YQFileUtil::DeletePath(const std::filesystem::path& path) {
  std::error_code error;
  // Looks at the path itself without following a symbolic link: for a link to a folder, the link
  // is removed and the folder's contents stay.
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || !std::filesystem::exists(status)) return;
  if (std::filesystem::is_directory(status)) {
    std::filesystem::remove_all(path, error);
  } else {
    std::filesystem::remove(path, error);
  }
  if (error) engine::Console::LogError("DeletePath failed: " + path.string() + ": " + error.message());
}

}  // namespace club
