#include "core/log/LogManager.h"

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>

#include "core/time/DateTime.h"
#include "core/log/LogClient.h"
#include "core/log/LogClientNoThread.h"
#include "core/log/LogHelper.h"
#include "core/time/TimeSource.h"
#include "core/log/UnhandledExceptionHook.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Application.h"

namespace club {

namespace {

std::mutex& LiveMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<LogManager::Shared>& LiveSlot() {
  static std::shared_ptr<LogManager::Shared> shared;
  return shared;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::int32_t LevelOf(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
      return LogManager::PLOG_LEVEL_ERROR;
    case engine::LogType::Assert:
      return LogManager::PLOG_LEVEL_ASSERT;
    case engine::LogType::Warning:
      return LogManager::PLOG_LEVEL_WARNING;
    case engine::LogType::Log:
      return LogManager::PLOG_LEVEL_LOG;
    case engine::LogType::Exception:
      return LogManager::PLOG_LEVEL_EXCEPTION;
  }
  return LogManager::PLOG_LEVEL_LOG;
}

// The masks and the flag are stored as texts: decimal integers and "True"/"False".
std::int32_t StoredInt(const std::string& key) {
  const std::string text = engine::PlayerPrefs::GetString(key, {});
  try {
    std::size_t used = 0;
    const long long value = std::stoll(text, &used);
    if (used != text.size() || value < INT32_MIN || value > INT32_MAX) throw std::invalid_argument(text);
    return static_cast<std::int32_t>(value);
  } catch (const std::exception&) {
    LogHelper::Exception("LogManager: stored value of " + key + " is no integer: \"" + text + "\"");
    return 0;
  }
}

bool StoredFlag(const std::string& key) {
  std::string text = engine::PlayerPrefs::GetString(key, {});
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "true") return true;
  if (text != "false") LogHelper::Exception("LogManager: stored value of " + key + " is no flag");
  return false;
}

}  // namespace

const char* LogManager::LevelName(std::int32_t level) {
  switch (level) {
    case PLOG_LEVEL_ERROR:
      return "PLOG_LEVEL_ERROR";
    case PLOG_LEVEL_ASSERT:
      return "PLOG_LEVEL_ASSERT";
    case PLOG_LEVEL_WARNING:
      return "PLOG_LEVEL_WARNING";
    case PLOG_LEVEL_LOG:
      return "PLOG_LEVEL_LOG";
    case PLOG_LEVEL_EXCEPTION:
      return "PLOG_LEVEL_EXCEPTION";
    default:
      return nullptr;
  }
}

std::string LogManager::LevelText(std::int32_t level) {
  const char* name = LevelName(level);
  return name != nullptr ? std::string(name) : std::to_string(level);
}

const char* LogManager::SourceName(LogSource source) {
  switch (source) {
    case LogSource::UnityLog:
      return "UnityLog";
    case LogSource::Flog:
      return "Flog";
    case LogSource::UnhandledException:
      return "UnhandledException";
  }
  return "Flog";
}

std::string LogManager::FormatLine(std::int32_t level, std::string_view text) {
  // The date and time of day change once a second (zone offsets are whole seconds): each thread
  // keeps the text of its last second and only writes the milliseconds anew.
  thread_local std::int64_t cachedSecond = -1;
  thread_local std::string cachedPrefix;
  const DateTime utc = TimeSource::UtcNow();
  const std::int64_t second = utc.Ticks() / TimeSpan::TicksPerSecond;
  if (second != cachedSecond) {
    const DateTime local = utc.ToLocalTime();
    cachedPrefix = fmt::format("[{:04}-{:02}-{:02} {:02}:{:02}:{:02}.", local.Year(), local.Month(), local.Day(),
                               local.Hour(), local.Minute(), local.Second());
    cachedSecond = second;
  }
  const int millisecond = static_cast<int>(utc.Ticks() / TimeSpan::TicksPerMillisecond % 1000);
  const char* name = LevelName(level);
  const std::string number = name == nullptr ? std::to_string(level) : std::string();
  const std::string_view levelText = name != nullptr ? std::string_view(name) : std::string_view(number);
  std::string line;
  line.reserve(cachedPrefix.size() + 6 + levelText.size() + text.size() + 2);
  line.append(cachedPrefix);
  line += static_cast<char>('0' + millisecond / 100);
  line += static_cast<char>('0' + millisecond / 10 % 10);
  line += static_cast<char>('0' + millisecond % 10);
  line.append("][").append(levelText).append("]").append(text).append("\r\n");
  return line;
}

// ---- the shared part ----

void LogManager::Shared::Log(std::int32_t level, std::string_view text, LogSource source) {
  const bool debug = debugBuild.load(std::memory_order_relaxed);
  if (source != LogSource::UnityLog && (outputToUnity.load(std::memory_order_relaxed) || debug) &&
      mainThreadKnown.load(std::memory_order_acquire) && mainThread.load() == std::this_thread::get_id()) {
    std::string echo;
    echo.reserve(text.size() + EchoMark.size());
    echo.append(text).append(EchoMark);
    const engine::LogType type = level == PLOG_LEVEL_WARNING ? engine::LogType::Warning
                                 : level == PLOG_LEVEL_LOG   ? engine::LogType::Log
                                                             : engine::LogType::Error;
    engine::Console::Write(type, echo);
  }
  if (!debug && (levelMask.load(std::memory_order_relaxed) & level) == 0) return;
  const std::int32_t outputs = outputMask.load(std::memory_order_relaxed);
  if ((outputs & LogOutput_Mode_Net) != 0) {
    if (const auto uploader = Uploader()) {
      std::string content = "[";
      content.append(SourceName(source)).append("]").append(text);
      uploader->Log("trace", {{"level", LevelText(level)}, {"content", std::move(content)}});
    }
  }
  if (debug || (outputs & LogOutput_Mode_File) != 0) WriteLine(level, text);
}

void LogManager::Shared::WriteLine(std::int32_t level, std::string_view text) {
  if (const auto writer = Writer()) writer->Write(FormatLine(level, text));
}

std::shared_ptr<LogFileWriter> LogManager::Shared::Writer() const {
  const std::lock_guard lock(mutex_);
  return writer_;
}

void LogManager::Shared::SetWriter(std::shared_ptr<LogFileWriter> writer) {
  const std::lock_guard lock(mutex_);
  writer_ = std::move(writer);
}

std::shared_ptr<ILogUploader> LogManager::Shared::Uploader() const {
  const std::lock_guard lock(mutex_);
  return uploader_;
}

void LogManager::Shared::SetUploader(std::shared_ptr<ILogUploader> uploader) {
  const std::lock_guard lock(mutex_);
  uploader_ = std::move(uploader);
}

std::string LogManager::Shared::GetLogModeName(std::int32_t id) {
  std::string added;
  {
    const std::lock_guard lock(mutex_);
    if (const auto found = modeNames_.find(id); found != modeNames_.end()) return found->second;
    added = "LogMode_" + std::to_string(id);
    modeNames_.emplace(id, added);
  }
  engine::Console::LogWarning("LogManager.GetLogModeName add LogModeName " + added);
  return added;
}

void LogManager::Shared::AddLogModeName(std::int32_t id, std::string name) {
  const std::lock_guard lock(mutex_);
  modeNames_[id] = std::move(name);
}

void LogManager::Shared::SetModeEnabled(std::int32_t id, bool on) {
  const std::lock_guard lock(mutex_);
  modeEnabled_[id] = on;
}

bool LogManager::Shared::IsModeEnabled(std::int32_t id) const {
  const std::lock_guard lock(mutex_);
  const auto found = modeEnabled_.find(id);
  return found == modeEnabled_.end() || found->second;
}

void LogManager::Shared::ReplaceModes(const std::vector<std::int32_t>& enabled) {
  const std::lock_guard lock(mutex_);
  modeEnabled_.clear();
  for (const std::int32_t id : enabled) modeEnabled_[id] = true;
}

// ---- the component ----

std::shared_ptr<LogManager::Shared> LogManager::LiveShared() {
  const std::lock_guard lock(LiveMutex());
  return LiveSlot();
}

void LogManager::OnInit() {
  shared_->debugBuild.store(engine::Application::IsDebugBuild());
  if (!IsRegisteredInstance()) return;
  const std::lock_guard lock(LiveMutex());
  LiveSlot() = shared_;
}

void LogManager::OnRelease() {
  ApplyCapture(false);
  {
    const std::lock_guard lock(LiveMutex());
    if (LiveSlot() == shared_) LiveSlot().reset();
  }
  if (const auto uploader = shared_->Uploader()) uploader->Stop();
  shared_->SetUploader(nullptr);
  if (const auto writer = shared_->Writer()) writer->Close();
  shared_->SetWriter(nullptr);
}

void LogManager::SetLevel(std::int32_t level, bool on) {
  if (on) {
    shared_->levelMask.fetch_or(level);
  } else {
    shared_->levelMask.fetch_and(~level);
  }
}

void LogManager::SetOutput(std::int32_t output, bool on) {
  if (on) {
    shared_->outputMask.fetch_or(output);
  } else {
    shared_->outputMask.fetch_and(~output);
  }
}

void LogManager::Init(const InitOptions& options) {
  shared_->debugBuild.store(engine::Application::IsDebugBuild());
  shared_->AddLogModeName(LogMode_Type_Engine, "Engine");
  shared_->AddLogModeName(LogMode_Type_Engine_Net, "EngineNet");
  shared_->AddLogModeName(LogMode_Type_Conf, "Conf");
  for (const auto& [id, name] : options.modeNames) shared_->AddLogModeName(id, name);

  levelKey_ = options.appId + ".LogManager.Level";
  outputKey_ = options.appId + ".LogManager.Output";
  captureKey_ = options.appId + ".LogManager.Capture";

  std::filesystem::path folder =
      options.logFolder.empty() ? engine::Application::GetPersistentDataPath() : options.logFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    engine::Console::LogError("LogManager.Init: cannot create " + folder.string() + ": " + error.message());
  filePathBase_ = folder / LogFileBaseName;

  // The no-thread form keeps no main thread (its id is 0, which no thread has), so nothing is
  // echoed to the console.
  shared_->mainThread.store(std::this_thread::get_id());
  shared_->mainThreadKnown.store(!options.noThread, std::memory_order_release);

  // The file log opens before the upload client starts, so that the client's own complaints
  // (an invalid server address) reach it.
  if (!options.noThread) {
    if (const auto previous = shared_->Writer()) previous->Close();
    auto writer = std::make_shared<LogFileWriter>(0);
    if (writer->Open(filePathBase_)) shared_->SetWriter(std::move(writer));
  }

  if (const auto previous = shared_->Uploader()) previous->Stop();
  std::shared_ptr<ILogUploader> uploader;
  if (options.noThread) {
    uploader = std::make_shared<LogClientNoThread>();
  } else {
    // Clamped to 1 worker, 1000 ms time-out, 10 ms interval, 1000 ms flush interval, no cache
    // and a queue of one record.
    uploader = std::make_shared<LogClient>(1, -82, -18, 7, -76, -95);
  }
  uploader->Init(options.serverUrl, options.serverAppId, options.noBackupCallback);
  uploader->SetDeviceInfo(engine::SystemInfo::GetDeviceName(), engine::SystemInfo::GetDeviceUniqueIdentifier());
  shared_->SetUploader(std::move(uploader));

  if (engine::PlayerPrefs::HasKey(levelKey_)) {
    shared_->levelMask.store(StoredInt(levelKey_));
    shared_->outputMask.store(StoredInt(outputKey_));
    capture_ = StoredFlag(captureKey_);
  } else {
    shared_->levelMask.store(-33);
    shared_->outputMask.store(0);
  }
  ApplyCapture(capture_);
}

void LogManager::Configure(const std::vector<std::int32_t>& enabledModes, std::int32_t levelMask,
                           std::int32_t outputMask, bool capture) {
  shared_->ReplaceModes(enabledModes);
  shared_->levelMask.store(levelMask);
  shared_->outputMask.store(outputMask);
  capture_ = capture;
  if (!levelKey_.empty()) {
    engine::PlayerPrefs::SetString(levelKey_, std::to_string(levelMask));
    engine::PlayerPrefs::SetString(outputKey_, std::to_string(outputMask));
    engine::PlayerPrefs::SetString(captureKey_, capture ? "True" : "False");
    engine::PlayerPrefs::Save();
  }
  ApplyCapture(capture);
}

void LogManager::ApplyCapture(bool on) {
  if (captureHandler_ != 0) {
    engine::Console::RemoveHandler(captureHandler_);
    captureHandler_ = 0;
  }
  if (unhandledHandler_ != 0) {
    UnhandledExceptionHook::Remove(unhandledHandler_);
    unhandledHandler_ = 0;
  }
  if (!on) return;
  // Runs on the logging thread; only the shared part is touched.
  std::weak_ptr<Shared> weak = shared_;
  captureHandler_ = engine::Console::AddThreadedHandler([weak](const engine::LogMessage& message) {
    const auto shared = weak.lock();
    if (shared == nullptr) return;
    if (message.fromMainThread) {
      if (EndsWith(message.text, EchoMark)) return;
    } else if (message.type != engine::LogType::Error && message.type != engine::LogType::Assert &&
               message.type != engine::LogType::Exception) {
      return;
    }
    shared->Log(LevelOf(message.type), message.text + "=>" + message.detail, LogSource::UnityLog);
  });
  // Runs on the worker thread that failed.
  unhandledHandler_ = UnhandledExceptionHook::Add([weak](std::string_view message, std::string_view trace) {
    if (const auto shared = weak.lock()) {
      shared->Log(PLOG_LEVEL_EXCEPTION, std::string(message) + "=>" + std::string(trace),
                  LogSource::UnhandledException);
    }
  });
}

}  // namespace club
