#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "net/http/HttpChannel.h"
#include "net/http/HttpTask.h"
#include "net/http/HttpManagerBase.h"

namespace engine {
class HttpSession;
}

namespace club {

// Performs its channels' requests with the platform's blocking HTTP client on one to four worker
// threads that share one cookie store. Workers take one queued request per turn, at most every
// 10 ms. Close returns at once: a worker finishes the request it is performing and ends at its
// next turn; it is handed to the thread reaper and keeps what it uses alive until then.
class ThreadedHttpManager : public HttpManagerBase {
 public:
  static constexpr std::int32_t MinThreads = 1;
  static constexpr std::int32_t MaxThreads = 4;
  static constexpr std::int32_t MinReadBufferSize = 1048576;
  static constexpr std::int32_t MaxReadBufferSize = 16613376;

  ThreadedHttpManager();
  // Threads clamped to 1..4, the buffer size to 1,048,576..16,613,376 bytes.
  ThreadedHttpManager(std::int32_t threads, std::int32_t bufferSize);
  ThreadedHttpManager(const ThreadedHttpManager&) = delete;
  ThreadedHttpManager& operator=(const ThreadedHttpManager&) = delete;
  ~ThreadedHttpManager() override;

  void Send(const std::shared_ptr<HttpChannel>& channel,
            const std::shared_ptr<HttpRequest>& request) override;
  void Open() override;
  void Close() override;
  void CreateDefaultChannel() override;

  std::int32_t ThreadCount() const { return threadCount_; }
  std::int32_t ReadBufferSize() const { return readBufferSize_; }
  bool IsRunning() const;
  std::size_t QueuedRequestCount() const;

 protected:
  // What the workers of one opening share with the manager; it lives as long as any of them.
  struct Shared {
    std::atomic<bool> running{false};
    std::mutex queueMutex;
    std::deque<HttpTask> queue;
    std::int32_t readBufferSize = MinReadBufferSize;
    std::shared_ptr<engine::HttpSession> session;
  };

  // Performs one request on the calling (worker) thread; every outcome is a response of the
  // channel's type. Never throws.
  static std::shared_ptr<HttpResponse> DoRequest(const Shared& shared, const HttpChannel& channel,
                                                 const HttpRequest& request);

 private:
  static void WorkerLoop(const std::shared_ptr<Shared>& shared, const std::stop_token& stop);

  std::int32_t threadCount_ = 1;
  std::int32_t readBufferSize_ = MinReadBufferSize;
  std::shared_ptr<engine::HttpSession> session_;
  std::shared_ptr<Shared> shared_;
  std::vector<WorkerThread> workers_;
};

}  // namespace club
