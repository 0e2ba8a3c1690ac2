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
#include "platform/engine/AtomicFileWriter.h"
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

}  // namespace

int CoreStartUp::RemoveStaleTemps() {
  const int staleTemps = engine::AtomicFileWriter::RemoveStaleTempsUnder(engine::LaunchSettings::GetDataDir());
  if (staleTemps > 0) {
    LogHelper::Log("removed " + std::to_string(staleTemps) + " unfinished temporary files of an earlier run");
  }
  return staleTemps;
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
  RemoveStaleTemps();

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
