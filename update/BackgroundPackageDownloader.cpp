/*
 * Runs a queue of downloads on one worker thread while other threads add entries and poll the
 * outcome. Entries enter through Enqueue, StartWorker launches RunQueue, and RunQueue hands each
 * entry to the chunked downloader and then files it as finished, failed or due for another
 * attempt. Both sides meet in the Shared block, whose mutex guards the lists and counters; the
 * byte count of the running file is read from an atomic instead.
 */
#include "update/BackgroundPackageDownloader.h"

#include <algorithm>
#include <condition_variable>

#include <fmt/format.h>

#include "assets/loaders/ResourcesSetting.h"
#include "core/log/LogHelper.h"
#include "platform/engine/GameObject.h"

namespace club {

BackgroundPackageDownloader* BackgroundPackageDownloader::Instance() {
  if (!instance_) {
    engine::GameObject* object = engine::GameObject::Create("ClinetUpdate");
    engine::DontDestroyOnLoad(object);
    instance_ = object->AddComponent<BackgroundPackageDownloader>();
  }
  return instance_.Get();
}

// A folder that cannot be made is only logged and is stored all the same. RunQueue joins folder
// and LocalPath when it takes an entry, so a change also applies to relative entries that are
// already queued.
void BackgroundPackageDownloader::SetDirectory(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    LogHelper::Warning("BackgroundPackageDownloader: cannot make " + folder + ": " + error.message());
  std::lock_guard lock(shared_->mutex);
  shared_->folder = folder;
}

void BackgroundPackageDownloader::SetRetryDelayForTests(std::chrono::milliseconds delay) {
  std::lock_guard lock(shared_->mutex);
  shared_->retryDelay = delay;
}

bool BackgroundPackageDownloader::Enqueue(const BackgroundDownloadEntry& entry) {
  if (entry.DataPath.empty() || entry.LocalPath.empty()) return false;
  std::lock_guard lock(shared_->mutex);
  shared_->queue.push_back(entry);
  // An entry copied out of Failed() carries its old count; clearing it grants the full MaxAttempts
  // again.
  shared_->queue.back().Attempts = 0;
  shared_->totalBytes += entry.Size;
  return true;
}

bool BackgroundPackageDownloader::Enqueue(const std::shared_ptr<OrvaneDataInfo>& entry) {
  if (!entry) return false;
  return Enqueue(BackgroundDownloadEntry{
      entry->DataPath, fmt::format("{0}_{1:08x}_{2}.7z", ResourcesSetting::PlatformFolder(), entry->CRC, entry->Size),
      entry->Size});
}

bool BackgroundPackageDownloader::StartWorker(bool flag) {
  flag_ = flag;
  if (!started_) {
    started_ = true;
    worker_ = WorkerThread("BackgroundPackageDownloader",
                           [shared = shared_](std::stop_token stop) { RunQueue(*shared, stop); });
  }
  return flag_;
}

bool BackgroundPackageDownloader::IsDownloading() const {
  std::lock_guard lock(shared_->mutex);
  return !shared_->attempted || !shared_->queue.empty();
}

float BackgroundPackageDownloader::Progress() const {
  std::lock_guard lock(shared_->mutex);
  if (shared_->queue.empty() || shared_->totalBytes == 0) return 1.0f;  // not downloading
  // With 400 bytes queued, 100 settled and 100 of the current file on disk, this gives 200 / 400 =
  // 0.5.
  const double done = static_cast<double>(shared_->doneBytes + shared_->downloader.DownloadedBytes());
  return static_cast<float>(std::min(1.0, done / static_cast<double>(shared_->totalBytes)));
}

std::vector<BackgroundDownloadEntry> BackgroundPackageDownloader::Finished() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->finished;
}

std::vector<BackgroundDownloadEntry> BackgroundPackageDownloader::Failed() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->failed;
}

void BackgroundPackageDownloader::RunQueue(Shared& shared, std::stop_token stop) {
  std::mutex sleepMutex;
  std::condition_variable_any wake;
  while (!stop.stop_requested()) {
    BackgroundDownloadEntry entry;
    std::filesystem::path path;
    {
      std::lock_guard lock(shared.mutex);
      if (shared.queue.empty()) break;
      entry = shared.queue.front();
      const std::filesystem::path local(entry.LocalPath);
      path = local.is_absolute() ? local : shared.folder / local;
    }
    bool retry = true;
    bool ok = false;
    try {
      // Runs without the lock, so Enqueue and the polling methods are not held up by a long
      // transfer. If it throws, retry is still true and the entry counts as one failed attempt.
      ok = shared.downloader.HttpDownloadFile(entry.DataPath, path, entry.Size, retry, false, true, stop);
    } catch (const std::exception& error) {
      LogHelper::Warning(std::string("BackgroundPackageDownloader: ") + error.what());
    }
    ++entry.Attempts;
    std::chrono::milliseconds delay{0};
    {
      // The entry leaves the queue only now, so IsDownloading stays true while it is fetched.
      std::lock_guard lock(shared.mutex);
      shared.attempted = true;
      // The front is still the entry copied above: additions go to the back, and only this worker
      // removes entries.
      shared.queue.pop_front();
      if (ok) {
        shared.finished.push_back(entry);
        shared.doneBytes += entry.Size;
      } else if (!retry || entry.Attempts >= MaxAttempts || stop.stop_requested()) {
        LogHelper::Warning("BackgroundPackageDownloader: giving up on " + entry.DataPath);
        shared.failed.push_back(entry);
        // A file given up on counts as settled too; otherwise Progress would stay short by its
        // size.
        shared.doneBytes += entry.Size;
      } else {
        shared.queue.push_back(entry);
        // With the default delay, attempts 1 to 4 are followed by 1000, 2000, 4000 and 8000 ms;
        // the fifth failure ends in the failed list. Capping the exponent at 10 keeps the shift in
        // range.
        delay = std::min(MaxRetryDelay, shared.retryDelay * (1 << std::min(entry.Attempts - 1, 10)));
      }
    }
    if (delay.count() > 0) {
      std::unique_lock lock(sleepMutex);
      // The predicate is never true, so the wait ends by time-out or by a stop request. The pause
      // holds up the whole queue, not just the failed entry.
      wake.wait_for(lock, stop, delay, [] { return false; });
    }
  }
}

void BackgroundPackageDownloader::OnDestroy() {
  worker_.RequestStop();
  worker_.Release();
  // Only the registered component clears the reference, so destroying another one leaves
  // Instance() intact.
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace club
