#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

namespace club {

// Fetches one file for the background downloader on the caller's (worker) thread, resuming a partial
// file, optionally paced to a number of chunks per Tick.
class ChunkedHttpDownloader {
 public:
  static constexpr long TimeoutMs = 10000;
  static constexpr int ChunksPerTick = 26;

  // True when the local file ends with exactly `expectedSize` bytes, which the probe (a GET) must
  // announce as its length. A fresh fetch takes the probe's own body; a resume asks for the rest by
  // a second, ranged request. `retry` is cleared when another attempt cannot help: the probe is
  // answered with 304, 401, 404 or 500, nobody answers (in time) or the server closes without an
  // answer, or the local file is already whole. A local file longer than the probe's length is not
  // this file: it is removed and the answer is false, so the next attempt starts it again.
  bool HttpDownloadFile(const std::string& url, const std::filesystem::path& localPath,
                        std::uint64_t expectedSize, bool& retry, bool pacing, bool resume,
                        std::stop_token stop = {});
  // Bytes of the current file; 0 between files.
  std::uint64_t DownloadedBytes() const { return downloaded_.load(std::memory_order_acquire); }
  void Tick() { tick_.fetch_add(1, std::memory_order_acq_rel); }
  // Tests: the connect and stall time-out of the requests.
  void SetTimeoutMsForTests(long timeoutMs) { timeoutMs_ = timeoutMs; }

 private:
  std::atomic<std::uint64_t> downloaded_{0};
  std::atomic<std::uint64_t> tick_{0};
  long timeoutMs_ = TimeoutMs;
};

}  // namespace club
