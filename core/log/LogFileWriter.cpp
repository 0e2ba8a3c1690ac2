#include "core/log/LogFileWriter.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <vector>

#include "platform/engine/Console.h"

namespace club {

LogFileWriter::LogFileWriter(std::int32_t capacity) : queue_(capacity) {}

LogFileWriter::~LogFileWriter() {
  Close();
}

std::filesystem::path LogFileWriter::CurrentPath(const std::filesystem::path& base) {
  return std::filesystem::path(base.string() + "_current.log");
}

std::filesystem::path LogFileWriter::LastPath(const std::filesystem::path& base) {
  return std::filesystem::path(base.string() + "_last.log");
}

bool LogFileWriter::Open(const std::filesystem::path& base) {
  if (IsOpen()) {
    engine::Console::LogError("LogFileWriter: already open");
    return false;
  }
  try {
    const std::filesystem::path current = CurrentPath(base);
    const std::filesystem::path last = LastPath(base);
    std::filesystem::remove(last);
    if (std::filesystem::exists(current)) std::filesystem::rename(current, last);
    file_ = std::fopen(current.c_str(), "ab");
    if (file_ == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot open " + current.string());
    }
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("LogFileWriter: ") + error.what());
    return false;
  }
  open_.store(true, std::memory_order_release);
  thread_ = std::jthread([this] { Run(); });
  return true;
}

void LogFileWriter::Write(std::string line) {
  if (!IsOpen()) return;
  queue_.Enqueue(std::move(line));
}

void LogFileWriter::Close() {
  if (!open_.exchange(false, std::memory_order_acq_rel)) return;
  queue_.Enqueue(std::nullopt);
  if (thread_.joinable()) thread_.join();
  std::fclose(file_);
  file_ = nullptr;
}

void LogFileWriter::Run() {
  bool reportedFailure = false;
  try {
    std::vector<std::string> batch;
    for (;;) {
      std::optional<std::string> item = queue_.Dequeue();
      bool end = !item.has_value();
      if (!end) batch.push_back(std::move(*item));
      // Everything already queued goes out with one flush.
      while (!end && queue_.TryDequeue(item)) {
        if (!item) {
          end = true;
        } else {
          batch.push_back(std::move(*item));
        }
      }
      bool failed = false;
      for (const std::string& line : batch) {
        failed |= std::fwrite(line.data(), 1, line.size(), file_) != line.size();
      }
      failed |= std::fflush(file_) != 0;
      batch.clear();
      // Reported once: the report may come back here as a captured log line.
      if (failed && !reportedFailure) {
        reportedFailure = true;
        engine::Console::LogError(std::string("LogFileWriter: write failed: ") + std::strerror(errno));
      }
      if (end) return;
    }
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("LogFileWriter: writer stopped: ") + error.what());
  }
}

}  // namespace club
