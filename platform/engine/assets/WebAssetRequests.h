#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/assets/DecodeBudget.h"
#include "platform/engine/assets/Hash128.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/web/DownloadHandler.h"
#include "platform/engine/web/WebRequest.h"

namespace engine {

class AssetBundle;
class Texture2D;

// Decodes a downloaded PNG into a new texture (owned by the asset store; destroy it when done).
// A body that is not an image, or is longer than kMaxImageBytes (refused as soon as the server
// declares such a length, before it is read), fails the request (DataError). So does an image with
// more pixels than the handler's pixel limit, and one whose decoded bytes do not fit in what is
// left of the decode budget, when it has one: both are refused from the image's header, before a
// pixel is decoded. The budget is held from the decode until the handler is dropped (the request
// disposed of) or abandoned.
class DownloadHandlerTexture : public DownloadHandler {
 public:
  // Web images are pictures of players, clubs and news: a few MiB covers the largest of them,
  // and a server cannot make the client hold more.
  static constexpr std::uint64_t kMaxImageBytes = 8ull * 1024 * 1024;

  explicit DownloadHandlerTexture(bool readable = true)
      : DownloadHandler(kMaxImageBytes), readable_(readable) {}
  ~DownloadHandlerTexture() override;

  // At most PngCodec::kMaxPixels (the default).
  void SetPixelLimit(std::uint64_t pixels) noexcept { pixelLimit_ = pixels; }
  std::uint64_t GetPixelLimit() const noexcept { return pixelLimit_; }
  void SetDecodeBudget(std::shared_ptr<DecodeBudget> budget) { budget_ = std::move(budget); }
  // Whether the image was refused for want of budget: a passing refusal, not a fault of the image.
  bool IsOverBudget() const noexcept { return overBudget_; }

  bool OnContentLength(std::uint64_t length) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  bool Complete() override;
  void Abandon() override;
  const std::vector<std::uint8_t>& GetData() const override { return data_; }
  std::string GetError() const override { return error_; }

  // Null until a successful request.
  Texture2D* GetTexture() const;
  // The texture of a request made by WebRequestTexture::GetTexture (null otherwise).
  static Texture2D* GetContent(const WebRequest& request);

 private:
  bool readable_;
  std::uint64_t pixelLimit_ = PngCodec::kMaxPixels;
  std::shared_ptr<DecodeBudget> budget_;
  DecodeBudget::Hold hold_;
  bool overBudget_ = false;
  std::vector<std::uint8_t> data_;
  std::string error_;
  std::weak_ptr<Object> texture_;
};

// Loads a downloaded bundle from memory. With a version hash the file is kept in the download
// cache (Caching) and the next request of that name and version reads the cached file instead of
// the network; a CRC other than 0 must match the body's CRC-32. A body longer than kMaxBundleBytes
// fails the request, before it is read when the server declares its length.
class DownloadHandlerAssetBundle : public DownloadHandler {
 public:
  // Bundles are kept in memory while they load.
  static constexpr std::uint64_t kMaxBundleBytes = 512ull * 1024 * 1024;

  DownloadHandlerAssetBundle(std::string cacheName, Hash128 version, std::uint32_t crc)
      : DownloadHandler(kMaxBundleBytes), cacheName_(std::move(cacheName)), version_(version), crc_(crc) {}
  ~DownloadHandlerAssetBundle() override;

  bool OnContentLength(std::uint64_t length) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  bool Complete() override;
  void Abandon() override;
  const std::vector<std::uint8_t>& GetData() const override { return data_; }
  std::string GetError() const override { return error_; }

  // Null until a successful request.
  AssetBundle* GetAssetBundle() const;
  static AssetBundle* GetContent(const WebRequest& request);

 private:
  std::string cacheName_;
  Hash128 version_;
  std::uint32_t crc_;
  std::vector<std::uint8_t> data_;
  std::string error_;
  std::weak_ptr<Object> bundle_;
};

// Requests for textures and bundles over http(s) and file:// URLs (send them as any request).
class WebRequestTexture {
 public:
  static std::shared_ptr<WebRequest> GetTexture(std::string url, bool nonReadable = false);
};

class WebRequestAssetBundle {
 public:
  // Without a version nothing is cached.
  static std::shared_ptr<WebRequest> GetAssetBundle(std::string url, Hash128 version = {},
                                                    std::uint32_t crc = 0);
};

// The download cache of versioned bundles: "<persistent data>/BundleCache/<name>/<version>", where
// the name is the URL's last path segment. Main thread.
class Caching {
 public:
  static std::filesystem::path GetCacheFolder();
  // Tests and the app may point it elsewhere; empty restores the default.
  static void SetCacheFolder(std::filesystem::path folder);
  static bool IsVersionCached(std::string_view url, const Hash128& version);
  // Removes every cached version of that name (or URL); false when nothing was cached.
  static bool ClearAllCachedVersions(std::string_view nameOrUrl);
  static bool ClearCache();
  // The cache name of a URL (its last path segment without query), or "" when unsafe.
  static std::string CacheNameOf(std::string_view url);
};

}  // namespace engine
