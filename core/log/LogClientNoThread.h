#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/log/LogManager.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class GameObject;
class MainThreadQueue;
}  // namespace engine

namespace club {

class CoroutineHost;

// The log upload client without threads of its own: each record is posted at once by a step-wise
// task on the scene object "LogClient_NoThread", and the reply is ignored. Records logged on other
// threads are handed to the main thread's completion phase first.
class LogClientNoThread : public ILogUploader, public std::enable_shared_from_this<LogClientNoThread> {
 public:
  // Seconds a post may take.
  static constexpr int RequestTimeoutSeconds = 5000;

  // Makes the scene object (kept across scene loads). Main thread.
  LogClientNoThread();
  LogClientNoThread(const LogClientNoThread&) = delete;
  LogClientNoThread& operator=(const LogClientNoThread&) = delete;
  ~LogClientNoThread() override;

  void Init(const std::string& serverUrl, const std::string& appId,
            const NoBackupCallback& noBackup) override;
  void SetDeviceInfo(std::string deviceName, std::string deviceUniqueId) override;
  // Ignored until a server URL is set, and after Stop.
  void Log(const std::string& type, const std::vector<std::pair<std::string, std::string>>& pairs) override;
  // Destroys the scene object, which ends the posts in flight.
  void Stop() override;

  const std::string& GetServerUrl() const { return serverUrl_; }
  engine::GameObject* GetGameObject() const;

 private:
  struct Facts;
  void StartPost(std::string record);
  static engine::Task PostRecord(std::string url, std::string record);

  std::shared_ptr<Facts> facts_;
  std::string serverUrl_;
  engine::Ref<CoroutineHost> host_;
  std::shared_ptr<engine::MainThreadQueue> completions_;
};

}  // namespace club
