/*
 * Drives the app's main object through its life. The engine callbacks set up the player, and
 * Update hands each frame's time to Tick, which measures the frame rate and advances the network
 * and the client events. StartUp runs OnInitOK, which enters the Lua game logic and fills the SDK
 * context. On quitting, a flag stops the ticks before the connection is closed and the singletons
 * are released; destruction then asks the Lua manager to close.
 */
#include "startup/GameManager.h"

#include <exception>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/Assets.h"
#include "assets/objects/AudioMgr.h"
#include "assets/caches/AudioCache.h"
#include "assets/scenes/CinemaLoader.h"
#include "assets/caches/ObjectCache.h"
#include "assets/objects/ObjectManager.h"
#include "assets/caches/ParticleCache.h"
#include "assets/objects/ParticleManager.h"
#include "assets/loaders/UIResourceManager.h"
#include "assets/web/LoadWebImageMgr.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "core/app/AppConfig.h"
#include "startup/AppFacade.h"
#include "core/events/ClientEventManager.h"
#include "core/log/LogHelper.h"
#include "core/log/LogManager.h"
#include "startup/SceneLoadManager.h"
#include "bindings/framework/Util.h"
#include "net/socket/NetDebugLog.h"
#include "net/socket/NetManager.h"
#include "panels/PanelManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "script/CsToLuaCaller.h"
#include "script/LuaManager.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/FaceUnityManager.h"
#include "services/FirebaseManager.h"
#include "services/IAPManager.h"
#include "services/PermissionManager.h"
#include "services/account/CustomSDK.h"
#include "services/account/SdkContext.h"

namespace ClubFramework {

namespace {

// The comma fold runs strictly left to right, so the order of the template arguments is the order
// of release.
template <class... Singletons>
void ReleaseInOrder() {
  (Singletons::ReleaseExisting(), ...);
}

}  // namespace

void GameManager::Awake() {
  club::NetDebugLog::Enabled = club::AppConfig::IsDebug;
}

void GameManager::Start() {
  engine::Application::SetTargetFrameRate(TargetFrameRate);
  engine::DontDestroyOnLoad(GetGameObject());
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  engine::Input::SetMultiTouchEnabled(false);
}

void GameManager::Update() {
  Tick(engine::Time::GetDeltaTime());
}

// The rate is taken once the gathered time exceeds FrameInterval. Were that 1 second, four frames
// of 0.25 would reach exactly 1.0 and not trigger; the fifth gives 5 / 1.25 = 4 frames per second,
// and 0.25 seconds stay in the accumulator.
void GameManager::Tick(float deltaSeconds) {
  // After quitting, a tick would call GetInstance on singletons that have already been released.
  if (quitting_) return;
  ++frameCount_;
  accumulated_ += deltaSeconds;
  if (accumulated_ > FrameInterval) {
    fps_ = static_cast<float>(frameCount_) / accumulated_;
    accumulated_ -= FrameInterval;
    frameCount_ = 0;
  }
  QVNetwork::NetManager::GetInstance()->UpdateNetwork(deltaSeconds);
  if (auto* events = TessorEngine::ClientEvents::ClientEventManager::GetInstance())
    events->Update(deltaSeconds);
}

void GameManager::OnGUI() {
  if (!isDebug) return;
  if (engine::Gui::Button(engine::Rect(10, 250, 100, 20), "Debug")) {
    club::CsToLuaCaller::GetInstance()->ShowPanel("p_DebugPanel");
  }
}

void GameManager::OnApplicationPause(bool paused) {
  club::CsToLuaCaller::GetInstance()->NotifyPause(paused);
}

// There is nothing to wait for: co_return only makes this a coroutine, as the container's start-up
// expects a Task.
engine::Task GameManager::StartUp() {
  OnInitOK();
  co_return;
}

void GameManager::OnInitOK() {
  // One try block covers all the steps, so an exception in the Lua start also skips the log levels
  // and the SDK context. It ends as a warning and does not reach StartUp.
  try {
    LuaManager* lua = club::AppFacade::Instance().LuaManager();
    // Without a registered Lua manager the script start is skipped, and the remaining steps still
    // run.
    if (lua != nullptr) {
      lua->RequireFile("Logic/Game");
      if (bridge::FunctionHolder start = lua->GetFunction("Game.OnInitOK")) start->Call();
    }
    if (club::LogManager* log = club::LogManager::GetInstance()) {
      for (const std::int32_t level :
           {club::LogManager::PLOG_LEVEL_ASSERT, club::LogManager::PLOG_LEVEL_ERROR,
            club::LogManager::PLOG_LEVEL_WARNING, club::LogManager::PLOG_LEVEL_LOG,
            club::LogManager::PLOG_LEVEL_EXCEPTION}) {
        log->SetLevel(level, false);
      }
    }
    club::SdkContext& context = club::SdkContext::Instance();
    context.AppVersion = club::Util::GetCurAPPVersion();
    context.ResVersion = std::to_string(club::Util::GetCurResourceVersion());
    context.Language = club::Util::GetCurLanuage();
    // The SDK receives the address of the shared context, so the fields are filled before this
    // call.
    club::CustomSDK::Instance().SetGameInfo(&context);
  } catch (const std::exception& error) {
    club::LogHelper::Warning(error.what());
  }
  // Set after a caught exception too: the flag says that this step has run, not that it succeeded.
  initialize = true;
}

void GameManager::OnApplicationQuit() {
  // Set first, so that no later Tick touches the network or the events while things are taken
  // down.
  quitting_ = true;
  // The connection is closed while the singletons released next still exist.
  QVNetwork::NetManager::GetInstance()->DisconnectServer();
  ReleaseSingletons();
  club::LogHelper::Log("OnApplicationQuit");
}

void GameManager::ReleaseSingletons() {
  // The order matters when adding a manager: panels, scenes and object managers go before the
  // caches, and those before Assets and AssetLoader.
  ReleaseInOrder<PanelManager, club::SceneLoadManager, club::ParticleManager, club::AudioMgr,
                 club::FaceUnityManager, Tessor::Common::ObjectManager, club::PermissionManager,
                 club::LanguageManager, club::CinemaLoader, club::ParticleCache, club::ObjectCache,
                 club::AudioCache, club::UIResourceManager, club::Assets, club::GameConfigManager,
                 club::AssetLoader, club::FirebaseManager, club::IAPManager, club::AdManager,
                 club::LogManager, club::AgoraManager, club::LoadWebImageMgr, club::LoadWebVideoMgr,
                 TessorEngine::ClientEvents::ClientEventManager>();
}

void GameManager::OnDestroy() {
  initialize = false;
  // Instance would make a new facade, with its scene object, in the middle of the teardown.
  if (!club::AppFacade::Exists()) return;
  try {
    // The destruction may come from inside a Lua call: the state goes once that call is over.
    if (LuaManager* lua = club::AppFacade::Instance().LuaManager()) lua->CloseFromScript();
  } catch (const std::exception& error) {
    // Destruction goes on; the failure is only worth a line.
    engine::Console::LogWarning(error.what());
  }
}

}  // namespace ClubFramework
