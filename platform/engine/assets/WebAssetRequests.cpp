#include "platform/engine/assets/WebAssetRequests.h"

#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

fs::path& CacheOverride() {
  static auto* folder = new fs::path();
  return *folder;
}

std::string TooLong(std::uint64_t limit) {
  return "the body is larger than " + std::to_string(limit) + " bytes";
}

// Bodies are kept in memory; bigger ones are refused rather than exhausting it.
bool Append(std::vector<std::uint8_t>& data, std::span<const std::uint8_t> bytes, std::uint64_t limit,
            std::string& error) {
  if (data.size() + bytes.size() > limit) {
    error = TooLong(limit);
    return false;
  }
  data.insert(data.end(), bytes.begin(), bytes.end());
  return true;
}

// A declared length above the limit is refused before anything is read or reserved.
bool Announced(std::vector<std::uint8_t>& data, std::uint64_t length, std::uint64_t limit, std::string& error) {
  if (length > limit) {
    error = "the server announces " + std::to_string(length) + " bytes; " + TooLong(limit);
    return false;
  }
  data.reserve(static_cast<std::size_t>(length));
  return true;
}

std::string FileUrl(const fs::path& path) {
  return "file://" + path.string();
}
}  // namespace

DownloadHandlerTexture::~DownloadHandlerTexture() = default;

bool DownloadHandlerTexture::OnContentLength(std::uint64_t length) {
  return Announced(data_, length, kMaxImageBytes, error_);
}

bool DownloadHandlerTexture::ReceiveData(std::span<const std::uint8_t> bytes) {
  return Append(data_, bytes, kMaxImageBytes, error_);
}

bool DownloadHandlerTexture::Complete() {
  auto image = PngCodec::Decode(data_, &error_);
  if (!image) {
    error_ = "the downloaded data is not an image: " + error_;
    return false;
  }
  Texture2D* texture = Texture2D::New(2, 2);
  texture->LoadImage(data_, !readable_);
  texture_ = texture->shared_from_this();
  return true;
}

void DownloadHandlerTexture::Abandon() {
  data_.clear();
  data_.shrink_to_fit();
}

Texture2D* DownloadHandlerTexture::GetTexture() const {
  auto texture = texture_.lock();
  return IsAlive(texture) ? static_cast<Texture2D*>(texture.get()) : nullptr;
}

Texture2D* DownloadHandlerTexture::GetContent(const WebRequest& request) {
  auto* handler = dynamic_cast<DownloadHandlerTexture*>(request.GetDownloadHandler().get());
  return handler != nullptr && request.GetResult() == WebResult::Success ? handler->GetTexture() : nullptr;
}

DownloadHandlerAssetBundle::~DownloadHandlerAssetBundle() = default;

bool DownloadHandlerAssetBundle::OnContentLength(std::uint64_t length) {
  return Announced(data_, length, kMaxBundleBytes, error_);
}

bool DownloadHandlerAssetBundle::ReceiveData(std::span<const std::uint8_t> bytes) {
  return Append(data_, bytes, kMaxBundleBytes, error_);
}

bool DownloadHandlerAssetBundle::Complete() {
  if (crc_ != 0 && Crc32(data_) != crc_) {
    error_ = "the downloaded bundle does not match its CRC";
    return false;
  }
  AssetBundle* bundle = AssetBundle::LoadFromMemory(data_);
  if (bundle == nullptr) {
    error_ = "the downloaded data is not a bundle that can be loaded";
    return false;
  }
  bundle_ = bundle->shared_from_this();
  if (version_.IsValid() && !cacheName_.empty()) {
    const fs::path folder = Caching::GetCacheFolder() / cacheName_;
    const fs::path file = folder / version_.ToString();
    if (!fs::exists(file)) {
      try {
        Caching::ClearAllCachedVersions(cacheName_);
        fs::create_directories(folder);
        AtomicFileWriter::Write(file, data_);
      } catch (const std::exception& e) {
        Console::LogWarning("The bundle " + cacheName_ + " cannot be cached: " + e.what());
      }
    }
  }
  data_.clear();
  data_.shrink_to_fit();
  return true;
}

void DownloadHandlerAssetBundle::Abandon() {
  data_.clear();
  data_.shrink_to_fit();
}

AssetBundle* DownloadHandlerAssetBundle::GetAssetBundle() const {
  auto bundle = bundle_.lock();
  return IsAlive(bundle) ? static_cast<AssetBundle*>(bundle.get()) : nullptr;
}

AssetBundle* DownloadHandlerAssetBundle::GetContent(const WebRequest& request) {
  auto* handler = dynamic_cast<DownloadHandlerAssetBundle*>(request.GetDownloadHandler().get());
  return handler != nullptr && request.GetResult() == WebResult::Success ? handler->GetAssetBundle()
                                                                         : nullptr;
}

std::shared_ptr<WebRequest> WebRequestTexture::GetTexture(std::string url, bool nonReadable) {
  auto request = WebRequest::Get(std::move(url));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerTexture>(!nonReadable));
  request->AllowFileUrl();
  return request;
}

std::shared_ptr<WebRequest> WebRequestAssetBundle::GetAssetBundle(std::string url, Hash128 version,
                                                                  std::uint32_t crc) {
  std::string name = Caching::CacheNameOf(url);
  if (version.IsValid() && !name.empty()) {
    const fs::path cached = Caching::GetCacheFolder() / name / version.ToString();
    std::error_code ec;
    // A cached version is read from its file; the handler does not cache it again.
    if (fs::is_regular_file(cached, ec)) url = FileUrl(cached);
  }
  auto request = WebRequest::Get(std::move(url));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerAssetBundle>(name, version, crc));
  request->AllowFileUrl();
  return request;
}

fs::path Caching::GetCacheFolder() {
  if (!CacheOverride().empty()) return CacheOverride();
  return Application::GetPersistentDataPath() / "BundleCache";
}

void Caching::SetCacheFolder(fs::path folder) {
  CacheOverride() = std::move(folder);
}

std::string Caching::CacheNameOf(std::string_view url) {
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  const auto slash = path.find_last_of('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // The name becomes a folder: nothing that could leave the cache.
  if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return {};
  }
  return name;
}

bool Caching::IsVersionCached(std::string_view url, const Hash128& version) {
  const std::string name = CacheNameOf(url);
  std::error_code ec;
  return !name.empty() && version.IsValid() &&
         fs::is_regular_file(GetCacheFolder() / name / version.ToString(), ec);
}

bool Caching::ClearAllCachedVersions(std::string_view nameOrUrl) {
  const std::string name = CacheNameOf(nameOrUrl);
  if (name.empty()) return false;
  std::error_code ec;
  return fs::remove_all(GetCacheFolder() / name, ec) > 0;
}

bool Caching::ClearCache() {
  std::error_code ec;
  return fs::remove_all(GetCacheFolder(), ec) > 0;
}

}  // namespace engine
