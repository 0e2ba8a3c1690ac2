#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/log/LogFileWriter.h"
#include "core/app/MonoBehaviourSingle.h"

namespace club {

// Where log records go besides the console and the file: the log upload client implements this.
class ILogUploader {
 public:
  using NoBackupCallback = std::function<void(const std::filesystem::path&)>;

  virtual ~ILogUploader() = default;
  // The server's address and the app id records carry; on iOS the callback marks the client's
  // cache folder as not to be backed up. Main thread.
  virtual void Init(const std::string& serverUrl, const std::string& appId, const NoBackupCallback& noBackup) = 0;
  // The device facts every record carries. Main thread, before the first record.
  virtual void SetDeviceInfo(std::string deviceName, std::string deviceUniqueId) = 0;
  // One record of a type with its key/value pairs; called from any thread.
  virtual void Log(const std::string& type,
                   const std::vector<std::pair<std::string, std::string>>& pairs) = 0;
  // Ends the client's work and its scene object. Main thread.
  virtual void Stop() = 0;
};

// The host's log: filters by level, echoes to the console (main thread), appends timestamped lines
// to the file log and hands "trace" records to the upload client. `Log` is callable from any
// thread; the state it needs lives in a shared part that outlives the component, so a worker never
// touches the scene object. Create it on the main thread at start-up (LogHelper writes to the
// console alone until it exists).
class LogManager : public TessorEngine::Utility::MonoBehaviourSingle<LogManager> {
 public:
  // Levels (bits of the level mask).
  static constexpr std::int32_t PLOG_LEVEL_ERROR = 1;
  static constexpr std::int32_t PLOG_LEVEL_ASSERT = 2;
  static constexpr std::int32_t PLOG_LEVEL_WARNING = 4;
  static constexpr std::int32_t PLOG_LEVEL_LOG = 8;
  static constexpr std::int32_t PLOG_LEVEL_EXCEPTION = 16;
  // Outputs (bits of the output mask).
  static constexpr std::int32_t LogOutput_Mode_None = 1;
  static constexpr std::int32_t LogOutput_Mode_File = 2;
  static constexpr std::int32_t LogOutput_Mode_Net = 4;
  // Built-in log modes.
  static constexpr std::int32_t LogMode_Type_Engine = -1;
  static constexpr std::int32_t LogMode_Type_Engine_Net = -2;
  static constexpr std::int32_t LogMode_Type_Conf = -3;

  enum class LogSource { UnityLog = 0, Flog = 1, UnhandledException = 2 };

  // Appended to the console echo, so that the capture does not take the echo back in.
  static constexpr std::string_view EchoMark = "#`";

  static const char* LevelName(std::int32_t level);
  static std::string LevelText(std::int32_t level);
  static const char* SourceName(LogSource source);
  // "[yyyy-MM-dd HH:mm:ss.fff][LEVEL]text\r\n" for the given local time.
  static std::string FormatLine(std::int32_t level, std::string_view text);

  // The part shared with other threads; every member is safe from any thread.
  class Shared {
   public:
    void Log(std::int32_t level, std::string_view text, LogSource source);
    void WriteLine(std::int32_t level, std::string_view text);

    std::atomic<std::int32_t> levelMask{0x7FFFFFFF};
    std::atomic<std::int32_t> outputMask{0};
    std::atomic<bool> debugBuild{false};
    std::atomic<bool> outputToUnity{false};
    std::atomic<bool> mainThreadKnown{false};
    std::atomic<std::thread::id> mainThread{};

    std::shared_ptr<LogFileWriter> Writer() const;
    void SetWriter(std::shared_ptr<LogFileWriter> writer);
    std::shared_ptr<ILogUploader> Uploader() const;
    void SetUploader(std::shared_ptr<ILogUploader> uploader);

    std::string GetLogModeName(std::int32_t id);
    void AddLogModeName(std::int32_t id, std::string name);
    void SetModeEnabled(std::int32_t id, bool on);
    bool IsModeEnabled(std::int32_t id) const;
    void ReplaceModes(const std::vector<std::int32_t>& enabled);

   private:
    mutable std::mutex mutex_;
    std::shared_ptr<LogFileWriter> writer_;
    std::shared_ptr<ILogUploader> uploader_;
    std::map<std::int32_t, std::string> modeNames_;
    std::map<std::int32_t, bool> modeEnabled_;
  };

  // The shared part of the live instance, or null when there is none (before creation, after release).
  static std::shared_ptr<Shared> LiveShared();

  void Log(std::int32_t level, std::string_view text, LogSource source = LogSource::Flog) {
    shared_->Log(level, text, source);
  }
  void WriteLine(std::int32_t level, std::string_view text) { shared_->WriteLine(level, text); }

  bool IsLevelEnabled(std::int32_t level) const { return (shared_->levelMask.load() & level) != 0; }
  void SetLevel(std::int32_t level, bool on);
  bool IsOutputEnabled(std::int32_t output) const { return (shared_->outputMask.load() & output) != 0; }
  void SetOutput(std::int32_t output, bool on);
  bool IsCaptureEnabled() const { return capture_; }

  struct InitOptions {
    std::string appId;
    std::string serverUrl;
    std::string serverAppId;
    ILogUploader::NoBackupCallback noBackupCallback;
    // Names of the app's own log modes (the mode enumeration's values and names).
    std::map<std::int32_t, std::string> modeNames;
    bool noThread = false;
    // Empty: the persistent data folder.
    std::filesystem::path logFolder;
  };
  // Sets up the file log ("club_current.log" in the log folder, unless noThread), the upload client
  // (the no-thread form when noThread), the mode table and the masks, and records the calling
  // thread as the main thread (the console echo needs it; noThread turns the echo off).
  void Init(const InitOptions& options);
  // Replaces the mode table by the listed ids (all enabled) and sets the masks and the capture flag.
  void Configure(const std::vector<std::int32_t>& enabledModes, std::int32_t levelMask,
                 std::int32_t outputMask, bool capture);

  void AddLogModeName(std::int32_t id, std::string name) { shared_->AddLogModeName(id, std::move(name)); }
  std::string GetLogModeName(std::int32_t id) { return shared_->GetLogModeName(id); }
  void SetModeEnabled(std::int32_t id, bool on) { shared_->SetModeEnabled(id, on); }
  bool IsModeEnabled(std::int32_t id) const { return shared_->IsModeEnabled(id); }

  // Echo to the console even in release builds (a component setting).
  void SetOutputToUnity(bool on) { shared_->outputToUnity.store(on); }
  bool IsOutputToUnity() const { return shared_->outputToUnity.load(); }
  // The engine's debug-build flag, read at creation and in Init; tests may set it.
  void SetDebugBuild(bool on) { shared_->debugBuild.store(on); }
  // The upload client, made by the host that sends logs to a server.
  void SetUploader(std::shared_ptr<ILogUploader> uploader) { shared_->SetUploader(std::move(uploader)); }

  std::filesystem::path GetFilePathBase() const { return filePathBase_; }
  const Shared& GetShared() const { return *shared_; }

  static constexpr const char* LogFileBaseName = "club";

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  void ApplyCapture(bool on);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::filesystem::path filePathBase_;
  std::string levelKey_;
  std::string outputKey_;
  std::string captureKey_;
  bool capture_ = false;
  int captureHandler_ = 0;
  int unhandledHandler_ = 0;
};

}  // namespace club
