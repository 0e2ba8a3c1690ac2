#include "startup/CoreStartUp.h"

#include <string>

#include "assets/video/VideoComponentTypes.h"
#include "config/LocalisedComponentTypes.h"
#include "core/scene/CoreComponentTypes.h"
#include "core/app/ReflectionTypes.h"
#include "core/app/PlatformTypes.h"
#include "core/app/AppConfig.h"
#include "net/socket/GameSocketClient.h"
#include "panels/PanelManager.h"
#include "services/bi/BIBase.h"
#include "core/crypto/CryptoUtil.h"
#include "core/time/EngineClock.h"
#include "core/log/LogHelper.h"
#include "core/log/LogHook.h"
#include "core/log/LogManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "script/OrvaneApplicationTablePause.h"
#include "startup/SubsystemHooks.h"
#include "ui/effects/GuideMaskShade.h"
#include "ui/UIComponentTypes.h"

namespace club {

namespace {

int samplingHandler = 0;
engine::Player* samplingPlayer = nullptr;

void ToLogHelper(LogHook::Level level, std::string_view text) {
  switch (level) {
    case LogHook::Level::Info:
      LogHelper::Log(text);
      break;
    case LogHook::Level::Warning:
      LogHelper::Warning(text);
      break;
    case LogHook::Level::Error:
      LogHelper::Error(text);
      break;
    case LogHook::Level::Exception:
      LogHelper::Exception(text);
      break;
  }
}

// The sweep's line, once the log file is open, on the console in every build and in the log: the
// log manager echoes its lines only in a debug build (or when asked to), and takes in console
// lines only when it captures the console.
void ReportSweep(int removed) {
  const std::string line =
      "removed " + std::to_string(removed) + " unfinished temporary files of an earlier run";
  LogManager* logs = LogManager::IsReleased() ? nullptr : LogManager::GetInstance();
  if (logs == nullptr) {
    engine::Console::Log(line);
    return;
  }
  if (engine::Application::IsDebugBuild() || logs->IsOutputToUnity()) {
    LogHelper::Log(line);
    return;
  }
  engine::Console::Log(line);
  if (!logs->IsCaptureEnabled()) LogHelper::Log(line);
}

}  // namespace

int CoreStartUp::RemoveStaleTemps() {
  return engine::AtomicFileWriter::RemoveStaleTempsUnder(engine::LaunchSettings::GetDataDir());
}

void CoreStartUp::Run() {
  RegisterPlatformTypes();
  // Templates carry the localised text and sprite components, the UI components and the core's small components.
  RegisterLocalisedComponentTypes();
  OrvaneApplicationTablePause::RegisterType();
  RegisterUIComponentTypes();
  RegisterVideoComponentTypes();
  RegisterCoreComponentTypes();
  RegisterReflectionTypes();
  // The screen capture draws images with the grey panels' shader in grey.
  engine::UI::ScreenCapture::SetGrayShader(ClubFramework::PanelManager::kGrayShaderName);
  // ... and the guide's overlay dark but for its hole.
  GuideMaskShade::Install();
  AppConfig::LoadSettings(engine::LaunchSettings::GetSettings());
  CryptoUtil::Configure(AppConfig::Crypto());
  // Before anything of this run writes: whatever an earlier run was killed in the middle of writing.
  const int staleTemps = RemoveStaleTemps();

  EngineClock::Install();
  if (engine::Player* player = engine::Player::Current()) {
    samplingPlayer = player;
    samplingHandler = player->AddPhaseHandler(engine::FramePhase::Input, [] { EngineClock::Sample(); });
  }

  // Made here, on the main thread, so that no worker's first log line makes it.
  if (LogManager* logs = LogManager::GetInstance()) {
    LogManager::InitOptions options;
    options.appId = "club-client";
    options.serverUrl = AppConfig::LogServerUrl;
    options.serverAppId = AppConfig::LogServerAppId;
    logs->Init(options);
  }
  if (staleTemps > 0) ReportSweep(staleTemps);
  LogHook::SetSink(&ToLogHelper);
  // The BI events' run context keeps the game server's address.
  Tessor::Engine::QVNetwork::GameSocketClient::recordConnectedAddress = [](const std::string& host) {
    BIBase::SetConnectedAddress(host);
  };
  SubsystemHooks::Install();
}

void CoreStartUp::Stop() {
  SubsystemHooks::Uninstall();
  Tessor::Engine::QVNetwork::GameSocketClient::recordConnectedAddress = nullptr;
  LogHook::SetSink(nullptr);
  if (samplingPlayer != nullptr && samplingPlayer == engine::Player::Current()) {
    samplingPlayer->RemovePhaseHandler(samplingHandler);
  }
  samplingPlayer = nullptr;
  samplingHandler = 0;
  EngineClock::Uninstall();
}

}  // namespace club
