#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/thread/WorkerThread.h"

namespace club {

// Unpacks one 7z archive into a folder on a worker thread (the first install and the package road).
// The main thread polls ExtractedFiles, IsDone and Result once a frame. IsDone, not Result, says the
// worker has ended: the result is written before the done flag. Entries that would land outside the
// folder (absolute paths, "..", links) make the plug-in refuse the whole archive.
class ArchiveExtraction {
 public:
  ArchiveExtraction() = default;
  ArchiveExtraction(const ArchiveExtraction&) = delete;
  ArchiveExtraction& operator=(const ArchiveExtraction&) = delete;
  // Asks a running extraction to stop; the worker goes to the reaper if it lingers.
  ~ArchiveExtraction();

  // What the archive's listing says it holds.
  struct Listing {
    int files = 0;                 // entries with a size above 0
    std::uint64_t totalBytes = 0;  // the sizes of all entries, added up
  };
  // The number of entries with a size above 0; 0 when the archive cannot be listed.
  static int CountFiles(const std::filesystem::path& archive);
  // The listing's totals; nothing when the archive cannot be listed.
  static std::optional<Listing> List(const std::filesystem::path& archive);

  // Starts the worker (an earlier one is stopped first).
  void Start(const std::filesystem::path& archive, const std::filesystem::path& folder);
  bool IsDone() const { return state_->done.load(std::memory_order_acquire); }
  // The plug-in's result once done: 1 for success, a negative failure otherwise.
  int Result() const { return state_->result.load(std::memory_order_acquire); }
  bool Succeeded() const { return IsDone() && Result() == 1; }
  int ExtractedFiles() const { return state_->extracted.load(std::memory_order_acquire); }
  // The plug-in's failure text (empty until done).
  std::string ErrorText() const { return IsDone() ? state_->errorText : std::string(); }
  double ElapsedSeconds() const { return state_->elapsed.load(); }

 private:
  // Shared with the worker, which keeps it alive when it outlives its owner.
  struct State {
    std::atomic<int> extracted{0};
    std::atomic<int> result{0};
    std::atomic<bool> done{false};
    std::atomic<double> elapsed{0.0};
    std::string errorText;  // written before done
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
  WorkerThread worker_;
};

}  // namespace club
