#include "core/log/LogClientNoThread.h"

#include <atomic>
#include <mutex>

#include "core/app/CoroutineHost.h"
#include "core/log/LogUploadRecord.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Player.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

// What Log reads on any thread.
struct LogClientNoThread::Facts {
  std::mutex mutex;
  std::string url;
  std::string appId;
  std::string deviceName;
  std::string deviceId;
  std::atomic<bool> stopped{false};
};

LogClientNoThread::LogClientNoThread() : facts_(std::make_shared<Facts>()) {
  host_ = CoroutineHost::Create("LogClient_NoThread");
  if (engine::Player* player = engine::Player::Current()) completions_ = player->GetCompletionQueue();
}

LogClientNoThread::~LogClientNoThread() {
  facts_->stopped.store(true);
}

void LogClientNoThread::Init(const std::string& serverUrl, const std::string& appId,
                             const NoBackupCallback& /*noBackup*/) {
  // Nothing is kept on disk, so there is no folder to keep out of backups.
  serverUrl_ = LogUploadRecord::TrimUrl(serverUrl);
  const std::lock_guard lock(facts_->mutex);
  facts_->url = serverUrl_;
  facts_->appId = appId;
}

void LogClientNoThread::SetDeviceInfo(std::string deviceName, std::string deviceUniqueId) {
  const std::lock_guard lock(facts_->mutex);
  facts_->deviceName = std::move(deviceName);
  facts_->deviceId = std::move(deviceUniqueId);
}

void LogClientNoThread::Log(const std::string& type,
                            const std::vector<std::pair<std::string, std::string>>& pairs) {
  if (type.empty() || pairs.empty() || facts_->stopped.load()) return;
  std::string record;
  {
    const std::lock_guard lock(facts_->mutex);
    if (facts_->url.empty()) return;
    record = LogUploadRecord::Make(facts_->appId, facts_->deviceName, facts_->deviceId, type, pairs);
  }
  if (engine::IsMainThread()) {
    StartPost(std::move(record));
    return;
  }
  if (!completions_) return;
  completions_->Post([weak = weak_from_this(), record = std::move(record)]() mutable {
    if (const auto self = weak.lock()) self->StartPost(std::move(record));
  });
}

void LogClientNoThread::StartPost(std::string record) {
  CoroutineHost* host = host_.Get();
  if (host == nullptr || facts_->stopped.load()) return;
  host->StartCoroutine(PostRecord(serverUrl_, std::move(record)));
}

engine::Task LogClientNoThread::PostRecord(std::string url, std::string record) {
  auto request = engine::WebRequest::Post(std::move(url), LogUploadRecord::FormBody(record),
                                          LogUploadRecord::ContentType);
  request->SetTimeout(RequestTimeoutSeconds);
  // The reply, whatever it is, is not looked at.
  co_await request->SendWebRequest();
  request->Dispose();
}

void LogClientNoThread::Stop() {
  facts_->stopped.store(true);
  if (CoroutineHost* host = host_.Get()) engine::Destroy(host->GetGameObject());
  host_.Reset();
}

engine::GameObject* LogClientNoThread::GetGameObject() const {
  CoroutineHost* host = host_.Get();
  return host != nullptr ? host->GetGameObject() : nullptr;
}

}  // namespace club
