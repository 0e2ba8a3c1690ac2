#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
class WebRequest;
}  // namespace engine

namespace club {

// The files of the web caches (images, avatars, videos) in the persistent data folder. Names come
// from a digest or a number of the URL, never from the URL's own text, so no URL can name a file
// outside its cache folder. Every file is replaced whole (temporary file, fsync, rename), so an
// interrupted write leaves the old file or none, never a torn one that a later run would trust.
class WebCacheFile {
 public:
  // The MD5 digest of the URL's UTF-8 bytes as 32 lower-case hexadecimal digits.
  static std::string UrlFileName(std::string_view url);

  // The URL as log lines show it: without its query, which may carry a signature.
  static std::string LoggedUrl(std::string_view url);

  // Makes the folder when it is missing; false (logged) when it cannot be made.
  static bool EnsureFolder(const std::filesystem::path& folder);
  static bool Exists(const std::filesystem::path& file);

  // Writes the whole file; false after an error, which is logged with `owner` in front. Empty
  // bytes are refused: an empty cache file would be trusted as a cached item.
  static bool Save(const std::filesystem::path& file, std::span<const std::uint8_t> bytes, std::string_view owner);
  // Removes a cache file that turned out to be broken; logged as a warning.
  static void Discard(const std::filesystem::path& file, std::string_view owner);

  // A sent request for a readable texture: from the network (HTTP and HTTPS only), or from a cache file.
  static std::shared_ptr<engine::WebRequest> SendTextureRequest(const std::string& url);
  static std::shared_ptr<engine::WebRequest> SendFileTextureRequest(const std::filesystem::path& file);
  // The texture of a finished texture request, or null after logging the request's error (with
  // `owner` in front) at information level.
  static engine::Texture2D* TakeTexture(const engine::WebRequest& request, std::string_view owner);
};

}  // namespace club
