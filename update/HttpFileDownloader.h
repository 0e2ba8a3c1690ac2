#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "core/thread/WorkerThread.h"

namespace club {

// Fetches one file over HTTP(S) to a local path on a worker thread and resumes a partial file left
// by an earlier attempt. The owner polls Progress, IsDone and IsFailed once a frame; IsFailed is
// written before IsDone, so an owner that sees IsDone also sees the final IsFailed.
//
// Success means the bytes on disk equal the remote content length. A local file longer than the
// remote one is emptied and fetched again; a 200 answer to a ranged request replaces the file; a 206
// answer must start at the local length; any other answer fails the attempt and keeps the partial
// file for the next one.
class HttpFileDownloader {
 public:
  // Time-out of the HEAD probe, of the connection and of a stalled read.
  static constexpr long TimeoutMs = 6000;

  HttpFileDownloader() = default;
  HttpFileDownloader(const HttpFileDownloader&) = delete;
  HttpFileDownloader& operator=(const HttpFileDownloader&) = delete;
  // Stops a running transfer cooperatively (the worker is handed to the reaper if it lingers).
  ~HttpFileDownloader();

  // Main thread; must not be called while a download runs (see IsDone).
  void Reset();
  // Without network ends at once as failed; otherwise starts the worker. A worker still running
  // from an earlier call is stopped first.
  void StartDownload(const std::string& url, const std::filesystem::path& localPath);
  // HEAD request: the content length for status 200, else -1 (and the reason in `why` when given).
  // Any thread.
  static std::int64_t GetContentLength(const std::string& url, std::stop_token stop = {},
                                       std::string* why = nullptr);
  // Brings the local file to the `total` bytes of the remote one, resuming from its length, on the
  // calling thread. `onProgress` gets the bytes on disk after each chunk and returns false to stop.
  // True when the file on disk has exactly `total` bytes. Throws for local file errors.
  // A failed fetch puts its reason into `why` when given.
  static bool FetchResumable(const std::string& url, const std::filesystem::path& localPath,
                             std::uint64_t total, std::stop_token stop,
                             const std::function<bool(std::uint64_t)>& onProgress, std::string* why = nullptr);

  float Progress() const { return state_->progress.load(std::memory_order_acquire); }
  bool IsDone() const { return state_->isDone.load(std::memory_order_acquire); }
  bool IsFailed() const { return state_->isFailed.load(std::memory_order_acquire); }
  // Why the download failed ("HTTP status 500", "Timeout: ...", "no network"), once IsDone.
  std::string FailureText() const { return IsDone() ? state_->failure : std::string(); }
  // Set by the owner to stop at the next chunk; the partial file stays.
  void SetCancel(bool cancel) { state_->cancel.store(cancel, std::memory_order_release); }
  bool Cancel() const { return state_->cancel.load(std::memory_order_acquire); }
  // The bytes on disk of the current file and the remote length (64-bit; -1 before the probe).
  std::uint64_t BytesOnDisk() const { return state_->bytes.load(std::memory_order_acquire); }
  std::int64_t TotalBytes() const { return state_->total.load(std::memory_order_acquire); }
  // The bytes already on disk when the transfer began (what was resumed); -1 before that.
  std::int64_t ResumedFrom() const { return state_->resumedFrom.load(std::memory_order_acquire); }

 private:
  // What the worker shares with the owner; the worker keeps it alive when it outlives the owner.
  struct State {
    std::atomic<float> progress{0.0f};
    std::atomic<bool> isDone{false};
    std::atomic<bool> isFailed{false};
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::int64_t> total{-1};
    std::atomic<std::int64_t> resumedFrom{-1};
    std::string failure;  // written before isDone
    void Finish(bool failed);
  };
  static void Run(State& state, const std::string& url, const std::filesystem::path& localPath,
                  std::stop_token stop);
  static bool Transfer(State& state, const std::string& url, const std::filesystem::path& localPath,
                       std::stop_token stop);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  WorkerThread worker_;
};

}  // namespace club
