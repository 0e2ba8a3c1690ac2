#include "assets/web/LoadWebImageMgr.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "assets/web/WebCacheFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/WebAssetRequests.h"
#include "platform/engine/web/WebRequest.h"

namespace club {
namespace {

constexpr const char* kOwner = "LoadWebImageMgr";

}  // namespace

void LoadWebImageMgr::OnInit() {
  cache_.clear();
  waiting_.clear();
  SetCacheLimitByMemory();
}

void LoadWebImageMgr::SetCacheLimitByMemory() {
  const int megabytes = engine::SystemInfo::GetSystemMemorySize();
  if (megabytes <= 2048) {
    cacheLimit_ = 10;
  } else if (megabytes <= 4096) {
    cacheLimit_ = 15;
  } else {
    cacheLimit_ = 25;
  }
}

std::filesystem::path LoadWebImageMgr::PicsFolder() {
  std::filesystem::path folder = engine::Application::GetPersistentDataPath() / "pics";
  WebCacheFile::EnsureFolder(folder);
  return folder;
}

std::string LoadWebImageMgr::UrlFileName(const std::string& url) {
  return WebCacheFile::UrlFileName(url);
}

std::filesystem::path LoadWebImageMgr::FilePath(const std::string& url) {
  return PicsFolder() / (UrlFileName(url) + ".png");
}

void LoadWebImageMgr::LoadImage(const std::string& url, const TextureCallback& callback) {
  if (const auto cached = cache_.find(url); cached != cache_.end() && cached->second.GetTexture() != nullptr) {
    if (callback) callback(cached->second.Acquire());
    return;
  }
  if (const auto waiting = waiting_.find(url); waiting != waiting_.end()) {
    std::vector<TextureCallback>& list = waiting->second;
    if (callback && std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    return;
  }
  std::vector<TextureCallback>& list = waiting_[url];
  if (callback) list.push_back(callback);
  StartCoroutine(LoadRoutine(url));
}

engine::Task LoadWebImageMgr::LoadRoutine(std::string url) {
  const std::filesystem::path file = FilePath(url);
  if (WebCacheFile::Exists(file)) {
    std::shared_ptr<engine::WebRequest> request = WebCacheFile::SendFileTextureRequest(file);
    co_await request;
    engine::Texture2D* texture = WebCacheFile::TakeTexture(*request, kOwner);
    const bool overBudget = WebCacheFile::OverBudget(*request);
    request->Dispose();
    if (texture != nullptr) {
      StoreEntry(url, texture);
      DeliverWaiters(url);
      co_return;
    }
    if (overBudget) {
      // The file is sound: the waiters get none now, and the next request reads it again.
      DeliverWaiters(url);
      co_return;
    }
    // A torn or foreign file would otherwise stand for this URL in every later run.
    WebCacheFile::Discard(file, kOwner);
  }
  std::shared_ptr<engine::WebRequest> request = WebCacheFile::SendTextureRequest(url);
  co_await request;
  engine::Texture2D* texture = WebCacheFile::TakeTexture(*request, kOwner);
  request->Dispose();
  if (texture == nullptr) {
    // The waiters get none (unless a load beside this one filled the entry meanwhile), and the
    // list goes, so that the next request for the URL loads it again.
    DeliverWaiters(url);
    co_return;
  }
  StoreEntry(url, texture);
  DeliverWaiters(url);
  // The texture may have been released (and destroyed) by a waiter already.
  if (engine::IsAlive(texture)) SaveFile(url, texture->EncodeToPNG());
}

void LoadWebImageMgr::StoreEntry(const std::string& url, engine::Texture2D* texture) {
  auto existing = cache_.find(url);
  if (existing != cache_.end() && existing->second.GetTexture() != nullptr) {
    // Two loads of one URL ran side by side: replacing the entry would orphan the texture that
    // its users hold (nothing could destroy it any more). The first one stays.
    if (existing->second.GetTexture() != texture) engine::Destroy(texture);
    return;
  }
  cache_.insert_or_assign(url, WebImageEntry(texture));
}

void LoadWebImageMgr::DeliverWaiters(const std::string& url) {
  const auto waiting = waiting_.find(url);
  if (waiting == waiting_.end()) return;
  // Taken out before the calls: a callback may ask for the URL again.
  const std::vector<TextureCallback> callbacks = std::move(waiting->second);
  waiting_.erase(waiting);
  for (const TextureCallback& callback : callbacks) {
    const auto entry = cache_.find(url);
    engine::Texture2D* texture = entry != cache_.end() ? entry->second.Acquire() : nullptr;
    try {
      callback(texture);
    } catch (const std::exception& error) {
      engine::Console::LogException(error, this);
    }
  }
}

bool LoadWebImageMgr::SaveFile(const std::string& url, const std::vector<std::uint8_t>& bytes) {
  return WebCacheFile::Save(FilePath(url), bytes, kOwner);
}

void LoadWebImageMgr::ReleaseImage(const engine::Texture* texture) {
  if (texture == nullptr) return;
  for (auto& [url, entry] : cache_) {
    if (entry.Holds(texture)) entry.Release(false);
  }
}

void LoadWebImageMgr::ReleaseAll() {
  for (auto& [url, entry] : cache_) entry.Release(true);
  engine::Resources::UnloadUnusedAssets();
}

void LoadWebImageMgr::LateUpdate() {
  if (++frameCounter_ <= SweepInterval) return;
  frameCounter_ = 0;
  if (cache_.size() <= static_cast<std::size_t>(std::max(cacheLimit_, 0))) return;
  for (auto& [url, entry] : cache_) {
    if (entry.GetUseCount() < 1 && entry.Release(false)) swept_.push_back(url);
  }
  for (const std::string& url : swept_) cache_.erase(url);
  swept_.clear();
}

void LoadWebImageMgr::RreLoadImageToDic(const std::string& url) {
  if (url.empty() || cache_.contains(url)) return;
  waiting_.try_emplace(url);
  StartCoroutine(LoadRoutine(url));
}

bool LoadWebImageMgr::ExistsFile(const std::string& url) {
  return WebCacheFile::Exists(FilePath(url));
}

void LoadWebImageMgr::PreLoadImage(std::optional<std::vector<std::string>> urls) {
  if (!urls) return;
  StartCoroutine(PreLoadRoutine(std::move(*urls)));
}

engine::Task LoadWebImageMgr::PreLoadRoutine(std::vector<std::string> urls) {
  for (const std::string& url : urls) {
    if (ExistsFile(url)) continue;
    co_await DownloadToDisk(url);
  }
}

engine::Task LoadWebImageMgr::DownloadToDisk(std::string url) {
  // Fetched as an image, so that the body is bounded and only what decodes is stored under the
  // URL's name: a later load would take anything else for the picture.
  std::shared_ptr<engine::WebRequest> request = WebCacheFile::SendTextureRequest(url);
  co_await request;
  // A failed download is skipped without a word.
  if (engine::Texture2D* texture = engine::DownloadHandlerTexture::GetContent(*request)) {
    SaveFile(url, request->GetData());
    engine::Destroy(texture);
  }
  request->Dispose();
}

void LoadWebImageMgr::S_PreLoadImage(std::optional<std::vector<std::string>> urls) {
  if (LoadWebImageMgr* manager = Instance()) manager->PreLoadImage(std::move(urls));
}

void LoadWebImageMgr::S_RreLoadImageToDic(const std::string& url) {
  if (LoadWebImageMgr* manager = Instance()) manager->RreLoadImageToDic(url);
}

bool LoadWebImageMgr::S_ExistsFile(const std::string& url) {
  LoadWebImageMgr* manager = Instance();
  return manager != nullptr && manager->ExistsFile(url);
}

}  // namespace club
