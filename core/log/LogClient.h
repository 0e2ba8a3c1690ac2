#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "core/log/LogManager.h"
#include "core/thread/WorkerThread.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace club {

// Copies the engine's internet reachability into its upload client at creation and every frame,
// so that the client's workers never ask the engine themselves.
class LogClientBehaviour : public engine::MonoBehaviour {
 public:
  void SetTarget(std::shared_ptr<std::atomic<bool>> reachable);

 protected:
  void Update() override;

 private:
  void Copy();

  std::shared_ptr<std::atomic<bool>> reachable_;
};

// The threaded log upload client: records are JSON texts in a queue that worker threads post to
// the log server one by one, and a cache thread keeps the newest of them in a file for the next
// run. Everything the threads touch lives in a shared part, so that a thread that outlives its
// client (handed to the thread reaper by Stop) never reaches freed memory.
class LogClient : public ILogUploader {
 public:
  struct Settings {
    int workers = 1;
    int timeoutMs = 1000;
    int intervalMs = 10;
    int flushIntervalMs = 1000;
    int cacheLineLimit = 0;
    int queueLimit = 0;
  };
  // Each value within its range: workers 1..4, time-out 1000..8000 ms, interval 10..1000 ms, flush
  // interval 1000..60000 ms, cache lines 0..10000, queue limit 0..10000.
  static Settings Clamp(int workers, int timeoutMs, int intervalMs, int flushIntervalMs, int cacheLineLimit,
                        int queueLimit);

  // The longest reply read from the server, and the longest line taken from the cache file.
  static constexpr std::size_t ReplyBufferLimit = 16 * 1024;
  static constexpr std::size_t CacheLineMaxBytes = 64 * 1024;

  // Makes the "LogClient" scene object (kept across scene loads) with its behaviour. Main thread.
  LogClient(int workers, int timeoutMs, int intervalMs, int flushIntervalMs, int cacheLineLimit,
            int queueLimit);
  LogClient(const LogClient&) = delete;
  LogClient& operator=(const LogClient&) = delete;
  // Stops the threads (Stop does the rest on the main thread).
  ~LogClient() override;

  // Starts the workers (and the cache thread) once the URL and the app id are valid; otherwise the
  // client stays stopped and ignores every record.
  void Init(const std::string& serverUrl, const std::string& appId,
            const NoBackupCallback& noBackup) override;
  void SetDeviceInfo(std::string deviceName, std::string deviceUniqueId) override;
  void Log(const std::string& type, const std::vector<std::pair<std::string, std::string>>& pairs) override;
  // Waits up to the time-out for the threads, hands those still running to the thread reaper,
  // writes the cache once more and destroys the scene object.
  void Stop() override;

  const Settings& GetSettings() const { return settings_; }
  bool IsRunning() const;
  const std::string& GetServerUrl() const { return serverUrl_; }
  // Records the server has taken so far.
  std::size_t GetSentCount() const;
  // The records waiting, oldest first.
  std::vector<std::string> QueuedRecords() const;
  engine::GameObject* GetGameObject() const;

  // The persistent data folder's "logclient/cache.log".
  static std::filesystem::path CachePath();

  struct State;

 private:
  static void WorkerBody(std::shared_ptr<State> state, std::stop_token stop);
  static void CacheBody(std::shared_ptr<State> state, std::stop_token stop);
  void StopThreads();

  Settings settings_;
  std::string serverUrl_;
  std::shared_ptr<State> state_;
  std::vector<WorkerThread> threads_;
  engine::Ref<LogClientBehaviour> behaviour_;
};

}  // namespace club
