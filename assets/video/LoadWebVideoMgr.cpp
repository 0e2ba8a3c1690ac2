#include "assets/video/LoadWebVideoMgr.h"

#include <exception>
#include <memory>
#include <utility>

#include "assets/web/WebCacheFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/web/WebRequest.h"

namespace club {
namespace {

constexpr const char* kOwner = "LoadWebVideoMgr";

}  // namespace

void LoadWebVideoMgr::OnInit() {
  waiting_.clear();
}

void LoadWebVideoMgr::OnRelease() {
  waiting_.clear();
}

std::filesystem::path LoadWebVideoMgr::VideoFolder() {
  std::filesystem::path folder = engine::Application::GetPersistentDataPath();
  WebCacheFile::EnsureFolder(folder);
  return folder;
}

std::string LoadWebVideoMgr::UrlFileName(const std::string& url) {
  return WebCacheFile::UrlFileName(url);
}

std::filesystem::path LoadWebVideoMgr::FilePath(const std::string& url) {
  return VideoFolder() / (UrlFileName(url) + ".mp4");
}

void LoadWebVideoMgr::LoadVideo(const std::string& url, const NameCallback& callback) {
  if (WebCacheFile::Exists(FilePath(url))) {
    if (callback) callback(UrlFileName(url));
    return;
  }
  if (const auto waiting = waiting_.find(url); waiting != waiting_.end()) {
    waiting->second.push_back(callback);
    return;
  }
  waiting_[url].push_back(callback);
  StartCoroutine(DownloadRoutine(url));
}

void LoadWebVideoMgr::S_LoadVideo(const std::string& url, const NameCallback& callback) {
  if (LoadWebVideoMgr* manager = Instance()) manager->LoadVideo(url, callback);
}

engine::Task LoadWebVideoMgr::DownloadRoutine(std::string url) {
  // An empty file would be trusted as the cached video in every later run.
  auto file = std::make_shared<engine::DownloadHandlerFile>(FilePath(url), kMaxVideoBytes);
  file->RefuseEmptyBody();
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->SetDownloadHandler(file);
  request->SendWebRequest();
  co_await request;
  const engine::WebResult result = request->GetResult();
  const std::string error = request->GetError();
  request->Dispose();
  // The callers play the file by its name: a name is only handed out for a file that is there.
  if (result == engine::WebResult::Success) {
    DeliverWaiters(url, UrlFileName(url));
  } else if (result == engine::WebResult::DataError && !file->GetError().empty()) {
    // The file could not be written (or there was nothing to write): the cache's own failure.
    engine::Console::LogError(std::string(kOwner) + " SaveFile : " + file->GetError());
    DropWaiters(url, "");
  } else {
    DropWaiters(url, error);
  }
}

void LoadWebVideoMgr::DeliverWaiters(const std::string& url, const std::string& name) {
  // Without its list the next request for the URL starts a new download.
  const auto waiting = waiting_.find(url);
  if (waiting == waiting_.end()) return;
  const std::vector<NameCallback> callbacks = std::move(waiting->second);
  waiting_.erase(waiting);
  for (const NameCallback& callback : callbacks) {
    if (!callback) continue;
    try {
      callback(name);
    } catch (const std::exception& error) {
      engine::Console::LogException(error, this);
    }
  }
}

void LoadWebVideoMgr::DropWaiters(const std::string& url, const std::string& reason) {
  // A download that failed is named once (the player sees no video); a write that failed was
  // logged as an error where it failed.
  if (!reason.empty()) {
    engine::Console::LogWarning(std::string(kOwner) + " : " + reason + " " + WebCacheFile::LoggedUrl(url));
  }
  DeliverWaiters(url, std::string());
}

}  // namespace club
