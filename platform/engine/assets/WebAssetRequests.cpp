#include "platform/engine/assets/WebAssetRequests.h"

#include <algorithm>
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

// The request has bounded the body by the handler's limit already (a declared length above it
// was refused before a byte was read): the length is only a hint for the buffer here.
void Reserve(std::vector<std::uint8_t>& data, std::uint64_t length, std::uint64_t limit) {
  if (length <= limit) data.reserve(static_cast<std::size_t>(length));
}

void Append(std::vector<std::uint8_t>& data, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;  // an empty chunk may come without a buffer
  data.insert(data.end(), bytes.begin(), bytes.end());
}

std::string FileUrl(const fs::path& path) {
  return "file://" + path.string();
}
}  // namespace

DownloadHandlerTexture::~DownloadHandlerTexture() = default;

bool DownloadHandlerTexture::OnContentLength(std::uint64_t length) {
  Reserve(data_, length, GetBodyLimit());
  return true;
}

bool DownloadHandlerTexture::ReceiveData(std::span<const std::uint8_t> bytes) {
  Append(data_, bytes);
  return true;
}

bool DownloadHandlerTexture::Complete() {
  std::string error;
  const auto size = PngCodec::ReadSize(data_, &error);
  if (!size) {
    error_ = "the downloaded data is not an image: " + error;
    return false;
  }
  const std::string sides = std::to_string(size->width) + "x" + std::to_string(size->height);
  const std::uint64_t pixels = std::uint64_t(size->width) * std::uint64_t(size->height);
  const std::uint64_t pixelLimit = std::min(pixelLimit_, PngCodec::kMaxPixels);
  if (pixels > pixelLimit) {
    error_ = "the image is " + sides + " pixels, more than the " + std::to_string(pixelLimit) + " allowed";
    return false;
  }
  if (budget_) {
    const std::uint64_t bytes = pixels * sizeof(Color32);
    hold_ = budget_->TryReserve(bytes);
    if (!hold_) {
      overBudget_ = true;
      error_ = "decoding the " + sides + " image needs " + std::to_string(bytes) + " bytes; " +
               std::to_string(budget_->GetInUse()) + " of the " + std::to_string(budget_->GetLimit()) +
               " bytes for images in decoding are in use";
      return false;
    }
  }
  auto image = PngCodec::Decode(data_, &error, pixelLimit);
  if (!image) {
    hold_.Release();
    error_ = "the downloaded data is not an image: " + error;
    return false;
  }
  Texture2D* texture = Texture2D::New(2, 2);
  texture->LoadDecodedImage(std::move(*image), !readable_);
  texture_ = texture->shared_from_this();
  return true;
}

void DownloadHandlerTexture::Abandon() {
  hold_.Release();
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
  Reserve(data_, length, GetBodyLimit());
  return true;
}

bool DownloadHandlerAssetBundle::ReceiveData(std::span<const std::uint8_t> bytes) {
  Append(data_, bytes);
  return true;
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
