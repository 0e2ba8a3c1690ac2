#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "platform/engine/MonoBehaviour.h"
#include "update/ChunkedHttpDownloader.h"
#include "update/OrvaneDLInfo.h"

namespace club {

// One file for the background downloader: where it comes from, where it goes, its expected size.
struct BackgroundDownloadEntry {
  std::string DataPath;   // the URL
  std::string LocalPath;  // relative to the target folder unless absolute
  std::uint64_t Size = 0;
  int Attempts = 0;
};

// Works through a queue of files on one worker thread, each to its own local path. A failed entry
// goes back to the end of the queue after a back-off that doubles from RetryDelay up to
// MaxRetryDelay, at most MaxAttempts times; then (or when the server says another attempt cannot
// help) it lands in the failed list. Lives on the scene object "ClinetUpdate", which survives scene
// changes; destroying it stops the worker cooperatively. The queues are guarded by one lock.
class BackgroundPackageDownloader : public engine::MonoBehaviour {
 public:
  static constexpr int MaxAttempts = 5;
  static constexpr std::chrono::milliseconds RetryDelay{1000};
  static constexpr std::chrono::milliseconds MaxRetryDelay{30000};

  static BackgroundPackageDownloader* Instance();

  void SetDirectory(const std::string& folder);
  bool Enqueue(const BackgroundDownloadEntry& entry);
  // A file-list entry (false for none): its DataPath is the URL, and it goes to
  // "{PlatformFolder}_{CRC as 8 hex digits}_{Size}.7z" in the target folder, so that entries of
  // different content never share a file.
  bool Enqueue(const std::shared_ptr<OrvaneDataInfo>& entry);
  // Keeps the flag; starts the worker once per component. Returns the flag.
  bool StartWorker(bool flag);
  // True until the first download attempt has run, then while the queue holds entries.
  bool IsDownloading() const;
  float Progress() const;
  std::vector<BackgroundDownloadEntry> Finished() const;
  std::vector<BackgroundDownloadEntry> Failed() const;
  // Back-off of the tests.
  void SetRetryDelayForTests(std::chrono::milliseconds delay);

  void OnDestroy() override;

 private:
  // Everything the worker touches; it keeps this alive when it outlives the component.
  struct Shared {
    mutable std::mutex mutex;
    std::deque<BackgroundDownloadEntry> queue;
    std::vector<BackgroundDownloadEntry> finished;
    std::vector<BackgroundDownloadEntry> failed;
    std::uint64_t totalBytes = 0;
    std::uint64_t doneBytes = 0;
    bool attempted = false;  // the worker has tried its first entry
    std::filesystem::path folder;
    std::chrono::milliseconds retryDelay = RetryDelay;
    ChunkedHttpDownloader downloader;
  };
  static void RunQueue(Shared& shared, std::stop_token stop);

  static inline engine::Ref<BackgroundPackageDownloader> instance_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool started_ = false;
  bool flag_ = false;
  WorkerThread worker_;
};

}  // namespace club
