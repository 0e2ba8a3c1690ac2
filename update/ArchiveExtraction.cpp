/*
 * Lists a 7z archive or unpacks it on a worker thread while the owner polls the progress. Start
 * gives each run a fresh State that owner and worker share, and the worker publishes its outcome
 * there, with the done flag last.
 */
#include "update/ArchiveExtraction.h"

#include <chrono>
#include <vector>

#include "core/log/LogHelper.h"
#include "platform/archive/SevenZipReader.h"

namespace club {

ArchiveExtraction::~ArchiveExtraction() {
  worker_.RequestStop();
  worker_.Release();
}

int ArchiveExtraction::CountFiles(const std::filesystem::path& archive) {
  const std::optional<Listing> listing = List(archive);
  return listing ? listing->files : 0;
}

std::optional<ArchiveExtraction::Listing> ArchiveExtraction::List(const std::filesystem::path& archive) {
  archives::SevenZipReader reader;
  std::vector<archives::ArchiveEntry> entries;
  if (!reader.List(archive, entries)) return std::nullopt;
  Listing listing;
  // Entries of 0, 10 and 20 bytes give 2 files and 30 bytes in total.
  for (const auto& entry : entries) {
    if (entry.size > 0) ++listing.files;
    // Saturating: a listing cannot wrap the total round to something small.
    listing.totalBytes = entry.size > UINT64_MAX - listing.totalBytes ? UINT64_MAX : listing.totalBytes + entry.size;
  }
  return listing;
}

void ArchiveExtraction::Start(const std::filesystem::path& archive, const std::filesystem::path& folder) {
  if (worker_.Started()) {
    worker_.RequestStop();
    worker_.Release();
  }
  // A stopped worker may still be writing to its own State, so the new run gets another one and
  // its counters start from zero.
  state_ = std::make_shared<State>();
  // Captures the shared state and copies of the paths but not this object, so the worker can
  // outlive its owner.
  worker_ = WorkerThread("ArchiveExtraction", [state = state_, archive, folder](std::stop_token stop) {
    const auto started = std::chrono::steady_clock::now();
    int result = archives::ExtractCannotOpen;
    try {
      archives::SevenZipReader reader;
      result = reader.ExtractAll(archive, folder, state->extracted, stop);
      if (result != archives::ExtractSucceeded) state->errorText = reader.LastError();
    } catch (const std::exception& error) {
      // An exception is reported as a write failure, and done is still set below, so a polling
      // caller does not wait for ever.
      state->errorText = error.what();
      result = archives::ExtractWriteFailed;
    }
    state->elapsed.store(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    state->result.store(result, std::memory_order_release);
    // Stored last with release order: whoever sees it through IsDone also sees the error text, the
    // time and the result written before it.
    state->done.store(true, std::memory_order_release);
  });
}

}  // namespace club
