#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class DecodeBudget;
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
  // Web pictures (avatars, club pictures, banners) are far smaller than what the engine decodes:
  // 4 Mi pixels (2048 x 2048, 16 MiB decoded) covers the largest of them.
  static constexpr std::uint64_t kMaxImagePixels = 4ull * 1024 * 1024;
  // The decoded bytes of web pictures in flight at once (decoded and not yet taken by their
  // cache): four of the largest. A decode past it is refused, as a failed download.
  static constexpr std::uint64_t kDecodeBudgetBytes = 64ull * 1024 * 1024;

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

  // A request for a readable texture within the web picture limits (pixels, decode budget), not
  // sent yet; HTTP and HTTPS only.
  static std::shared_ptr<engine::WebRequest> NewTextureRequest(const std::string& url);
  // The budget all web picture decodes share.
  static engine::DecodeBudget& ImageDecodeBudget();
  // A sent request for a readable texture: from the network (HTTP and HTTPS only), or from a cache
  // file; both within the web picture limits.
  static std::shared_ptr<engine::WebRequest> SendTextureRequest(const std::string& url);
  static std::shared_ptr<engine::WebRequest> SendFileTextureRequest(const std::filesystem::path& file);
  // The texture of a finished texture request, or null after logging the request's error (with
  // `owner` in front) at information level.
  static engine::Texture2D* TakeTexture(const engine::WebRequest& request, std::string_view owner);
  // Whether a texture request (not disposed of yet) failed only because the decode budget was
  // spent: its file, if it read one, is sound and stays.
  static bool OverBudget(const engine::WebRequest& request);
};

}  // namespace club
