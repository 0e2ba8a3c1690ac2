#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/time/DateTime.h"
#include "platform/engine/Console.h"

namespace club {

// One value handed to the script logger: nothing (a script nil), a text, or a list of texts whose
// elements may be nothing. The script binding turns each Lua value into its text.
struct LogValue {
  bool nil = true;
  bool list = false;
  std::string text;
  std::vector<std::optional<std::string>> elements;

  static LogValue Nil() { return {}; }
  static LogValue Text(std::string value) { return {false, false, std::move(value), {}}; }
  static LogValue List(std::vector<std::optional<std::string>> values) {
    return {false, true, {}, std::move(values)};
  }
};

// Where the script logger's lines go.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const std::string& text, engine::LogType type) = 0;
};

// Error and warning lines as console warnings, log lines as console notes; the rest is dropped.
class LogConsoleSink : public ILogSink {
 public:
  void Write(const std::string& text, engine::LogType type) override;
};

// "unity_{month}-{day}_{hour}-{minute}_{pid}.log" in the persistent data folder, made (or replaced)
// at construction; every line is appended whatever its type.
class LogFileSink : public ILogSink {
 public:
  LogFileSink();
  explicit LogFileSink(const std::filesystem::path& folder);
  ~LogFileSink() override;
  LogFileSink(const LogFileSink&) = delete;
  LogFileSink& operator=(const LogFileSink&) = delete;

  void Write(const std::string& text, engine::LogType type) override;
  void Flush();
  const std::filesystem::path& GetPath() const { return path_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

// The scripts' logger: joins values into one line (with an optional time prefix) and hands it to
// its sinks, filtered by a mask of engine log types (empty at start). Main thread only.
class LogUtils {
 public:
  // Adds the types to the mask (bit 1 << type); never removes.
  static void RegisterLogType(const std::vector<std::int32_t>& types);
  // Appends the sink; a file sink also becomes the one LogFile and FlushFile use.
  static void RegisterLogger(std::shared_ptr<ILogSink> sink);
  // The prefix becomes "H:m:s:ms {game seconds} {frame}".
  static void UpdateTime();

  static void Debug(const std::vector<LogValue>& values);
  static void Warn(const std::vector<LogValue>& values);
  static void Error(const std::vector<LogValue>& values);
  // To the file sink alone, whatever the mask.
  static void LogFile(const std::vector<LogValue>& values);
  static void FlushFile();

  static void InitLogWithDuration();
  // The line, then the millisecond parts (0..999) of the time since the previous call and since
  // InitLogWithDuration, as a console note.
  static void LogWithDuration(const std::vector<LogValue>& values);

  static std::string BuildLine(const std::vector<LogValue>& values);
  static std::int32_t GetTypeMask();
  static std::int32_t GetWarningCount();
  static std::int32_t GetErrorCount();

  // The state of a fresh process (tests).
  static void ResetForTests();

 private:
  static void Dispatch(const std::vector<LogValue>& values, engine::LogType type);
};

}  // namespace club
