#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "core/thread/BlockingQueue.h"

namespace club {

// The file log: lines queued from any thread, written by one writer thread to B + "_current.log".
// Opening moves the previous run's "_current.log" to "_last.log" (an older "_last.log" is lost);
// there is no size limit and no rotation while running. The writer flushes each time it has written
// what was queued, so a line reaches the file as soon as the writer catches up.
class LogFileWriter {
 public:
  // A capacity of 0 makes the queue unbounded: writing a line never waits.
  explicit LogFileWriter(std::int32_t capacity = 0);
  LogFileWriter(const LogFileWriter&) = delete;
  LogFileWriter& operator=(const LogFileWriter&) = delete;
  ~LogFileWriter();

  static std::filesystem::path CurrentPath(const std::filesystem::path& base);
  static std::filesystem::path LastPath(const std::filesystem::path& base);

  // Rotates, opens and starts the writer. False after logging the reason to the console (no thread
  // is started then). Opening an open writer fails.
  bool Open(const std::filesystem::path& base);
  bool IsOpen() const { return open_.load(std::memory_order_acquire); }

  // Queues one line as it is (the caller adds the line end). Dropped when the writer is not open.
  void Write(std::string line);

  // Writes what is queued, stops the thread and closes the file.
  void Close();

 private:
  void Run();

  BlockingQueue<std::optional<std::string>> queue_;
  std::FILE* file_ = nullptr;
  std::jthread thread_;
  std::atomic<bool> open_{false};
};

}  // namespace club
