#include "core/log/LogUtils.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace club {

namespace {

struct State {
  std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<LogConsoleSink>()};
  std::int32_t typeMask = 0;
  std::string timePrefix;
  std::shared_ptr<LogFileSink> fileSink;
  DateTime last;
  DateTime start;
  std::int32_t warnings = 0;
  std::int32_t errors = 0;
};

State& GetState() {
  static State state;
  return state;
}

bool HasType(engine::LogType type) {
  return (GetState().typeMask & (1 << static_cast<int>(type))) != 0;
}

int MillisecondPart(TimeSpan span) {
  return static_cast<int>(span.Ticks() / TimeSpan::TicksPerMillisecond % 1000);
}

}  // namespace

void LogConsoleSink::Write(const std::string& text, engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    case engine::LogType::Warning:
      engine::Console::LogWarning(text);
      break;
    case engine::LogType::Log:
      engine::Console::Log(text);
      break;
    default:
      break;
  }
}

LogFileSink::LogFileSink() : LogFileSink(engine::Application::GetPersistentDataPath()) {}

LogFileSink::LogFileSink(const std::filesystem::path& folder) {
  const DateTime now = DateTime::Now();
  const std::string stamp = fmt::format("{}-{}_{}-{}", now.Month(), now.Day(), now.Hour(), now.Minute());
  path_ = folder / fmt::format("unity_{}_{}.log", stamp, static_cast<long>(::getpid()));
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) {
    engine::Console::LogError("log file: cannot create " + path_.string() + ": " + std::strerror(errno));
    return;
  }
  engine::Console::Log("log file: " + path_.string());
}

LogFileSink::~LogFileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void LogFileSink::Write(const std::string& text, engine::LogType /*type*/) {
  if (file_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

void LogFileSink::Flush() {
  if (file_ != nullptr) std::fflush(file_);
}

void LogUtils::RegisterLogType(const std::vector<std::int32_t>& types) {
  for (const std::int32_t type : types) {
    GetState().typeMask |= static_cast<std::int32_t>(1u << (static_cast<std::uint32_t>(type) & 31u));
  }
}

void LogUtils::RegisterLogger(std::shared_ptr<ILogSink> sink) {
  if (sink == nullptr) return;
  if (auto file = std::dynamic_pointer_cast<LogFileSink>(sink)) GetState().fileSink = std::move(file);
  GetState().sinks.push_back(std::move(sink));
}

void LogUtils::UpdateTime() {
  const DateTime now = DateTime::Now();
  // The engine's game time is single precision: its shortest form prints a 0.02 s frame as 0.02.
  GetState().timePrefix =
      fmt::format("{}:{}:{}:{} {} {}", now.Hour(), now.Minute(), now.Second(), now.Millisecond(),
                  static_cast<float>(engine::Time::GetTime()), engine::Time::GetFrameCount());
}

std::string LogUtils::BuildLine(const std::vector<LogValue>& values) {
  if (values.empty() || GetState().sinks.empty()) return {};
  std::string line = GetState().timePrefix;
  for (const LogValue& value : values) {
    if (value.nil) continue;
    if (!line.empty()) line += ' ';
    if (value.list) {
      line += "[ ";
      for (const auto& element : value.elements) {
        if (element) line.append(*element).append(" ");
      }
      line += ']';
    } else {
      line += value.text;
    }
  }
  return line;
}

void LogUtils::Dispatch(const std::vector<LogValue>& values, engine::LogType type) {
  if (GetState().sinks.empty() || !HasType(type)) return;
  const std::string line = BuildLine(values);
  // A copy: a sink may register another one.
  const auto sinks = GetState().sinks;
  for (const auto& sink : sinks) sink->Write(line, type);
}

void LogUtils::Debug(const std::vector<LogValue>& values) {
  Dispatch(values, engine::LogType::Log);
}

void LogUtils::Warn(const std::vector<LogValue>& values) {
  ++GetState().warnings;
  Dispatch(values, engine::LogType::Warning);
}

void LogUtils::Error(const std::vector<LogValue>& values) {
  ++GetState().errors;
  Dispatch(values, engine::LogType::Error);
}

void LogUtils::LogFile(const std::vector<LogValue>& values) {
  if (GetState().sinks.empty() || GetState().fileSink == nullptr) return;
  GetState().fileSink->Write(BuildLine(values), engine::LogType::Log);
}

void LogUtils::FlushFile() {
  if (GetState().fileSink != nullptr) GetState().fileSink->Flush();
}

void LogUtils::InitLogWithDuration() {
  const DateTime now = DateTime::Now();
  GetState().last = now;
  GetState().start = now;
}

void LogUtils::LogWithDuration(const std::vector<LogValue>& values) {
  const DateTime now = DateTime::Now();
  State& state = GetState();
  engine::Console::Log(fmt::format("{} {} {}", BuildLine(values), MillisecondPart(now - state.last),
                                   MillisecondPart(now - state.start)));
  state.last = now;
}

std::int32_t LogUtils::GetTypeMask() {
  return GetState().typeMask;
}
std::int32_t LogUtils::GetWarningCount() {
  return GetState().warnings;
}
std::int32_t LogUtils::GetErrorCount() {
  return GetState().errors;
}

void LogUtils::ResetForTests() {
  GetState() = State{};
}

}  // namespace club
