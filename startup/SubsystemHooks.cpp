/*
 * Connects lower subsystems to higher ones by filling their static hooks with small adapter
 * functions. Install sets the hooks and Uninstall clears the same set. The adapters keep no
 * manager pointers: those that need a manager find it at the time of the call, so one made after
 * Install is still reached. Where a manager may be absent, they do nothing or return an empty
 * result.
 */
#include "startup/SubsystemHooks.h"

#include <memory>
#include <string>

#include "assets/atlas/AtlasManager.h"
#include "assets/loaders/Assets.h"
#include "assets/pools/LuaPooledItem.h"
#include "bindings/net/NetManagertoLua.h"
#include "core/app/AppContainer.h"
#include "core/app/ManagerNames.h"
#include "net/socket/BitMemStream.h"
#include "net/socket/NetManager.h"
#include "net/socket/SocketClient.h"
#include "panels/PanelManager.h"
#include "script/CsToLuaCaller.h"
#include "script/LuaManager.h"
#include "services/IAPManager.h"
#include "services/bi/BIBase.h"
#include "startup/GameManager.h"
#include "startup/LuaBinder.h"
#include "startup/SceneLoadManager.h"
#include "ui/lists/WorldmapsScroll.h"
#include "ui/widgets/UIIcon.h"
#include "update/ServiceManager.h"

namespace club {

namespace {

// The two constants are declared separately, since the lower class cannot include the switcher.
// Changing only one of them stops the build here.
static_assert(NetManagertoLua::SceneLoadProgressEvent == SceneLoadManager::ProgressEvent,
              "the sign-in manager listens for the scene switcher's progress event");

// A stopped service (an answer of -9999, at start-up or in game) reaches the scripts through the
// app's Lua manager, looked up at the time of the answer; no function, or no state: nothing.
void CallScriptStopService(const std::string& title, const std::string& content, const std::string& button) {
  if (!AppContainerExists()) return;
  ManagerContainer& container = AppContainer();
  // The registered component is checked first, so CachedManager is asked only when there is one to
  // find.
  if (container.FindManagerComponent(ManagerNames::Lua) == nullptr) return;
  auto* lua = container.CachedManager<ClubFramework::LuaManager>(ManagerNames::Lua);
  if (lua == nullptr) return;
  // An empty holder skips the call, and the holder is released as soon as the block ends.
  if (bridge::FunctionHolder function = lua->GetFunction("PlayerDataManager.StopService")) {
    function->Call(title, content, button);
  }
}

// Hands the message, written to a stream, to the network manager's handler of that name, as if it
// had come from the server.
void DispatchToNetManager(const google::protobuf::MessageLite& value, const std::string& handlerName) {
  // The order matters: the message is written first, then SwitchMode turns the stream round for
  // the handler to read. The stream is a local, so the handler must not keep the pointer after it
  // returns.
  BitMemStream stream(0, false);
  stream.WirtePB(value);
  stream.SwitchMode();
  QVNetwork::NetManager::GetInstance()->CsToLuaDisposeMessage(handlerName, &stream);
}

bridge::FunctionHolder LuaFunctionOfLiveManager(const std::string& name) {
  if (!AppContainerExists()) return nullptr;
  // The cast gives null both for a missing component and for one of another type, so either case
  // ends in an empty holder.
  auto* lua =
      dynamic_cast<ClubFramework::LuaManager*>(AppContainer().FindManagerComponent(ManagerNames::Lua));
  return lua != nullptr ? lua->GetFunction(name) : nullptr;
}

std::string ContentBase() {
  ServiceManager* services = ServiceManager::GetInstance();
  return services != nullptr ? services->DataPath() : std::string();
}

// The icons' atlas: the live manager's, none once it is gone.
std::shared_ptr<RenderTextureAtlas> AtlasOfLiveManager(const std::string& group, bool isUrl) {
  // HasInstance comes before Instance, so an icon asking late does not bring a new atlas manager
  // to life. An empty group name is answered without a look-up.
  if (group.empty() || !AtlasManager::HasInstance()) return nullptr;
  return AtlasManager::Instance()->GetAtlas(group, isUrl);
}

engine::Vector2 PanelCanvasSize() {
  ClubFramework::PanelManager* panels = ClubFramework::PanelManager::Instance();
  // A size of zero by zero stands for having no panel manager, so users of the hook must be ready
  // for it.
  if (panels == nullptr) return {0, 0};
  return {panels->GetCanvasWidth(), panels->GetCanvasHeight()};
}

NetManagertoLua* SignInManager() {
  if (!AppContainerExists()) return nullptr;
  return dynamic_cast<NetManagertoLua*>(AppContainer().FindManagerComponent(ManagerNames::NetManagertoLua));
}

std::string SignedInAccountId() {
  NetManagertoLua* signIn = SignInManager();
  // Kelmid may be unset and is tested before it is read. A missing manager and an unset value both
  // give an empty string, so the caller cannot tell them apart.
  return signIn != nullptr && signIn->Kelmid ? *signIn->Kelmid : std::string();
}

void LoadSceneThroughSwitcher(const std::string& sceneName) {
  // This only starts the load task and returns before the scene has loaded. Without a switcher the
  // request is dropped.
  if (SceneLoadManager* loads = SceneLoadManager::Instance()) loads->LoadScene(sceneName);
}

void ToggleGameDebug() {
  auto* game = AppContainer().CachedManager<ClubFramework::GameManager>(ManagerNames::Game);
  if (game != nullptr) game->isDebug = !game->isDebug;
}

}  // namespace

// These are plain assignments, so calling this twice leaves the same result. A hook added here
// needs its counterpart in Uninstall.
void SubsystemHooks::Install() {
  ClubFramework::LuaManager::BindTables = &ClubFramework::LuaBinder::Bind;
  ServiceManager::StopServiceHook = &CallScriptStopService;
  CsToLuaCaller::messageDispatcher = &DispatchToNetManager;
  LuaPooledItem::findLuaFunction = &LuaFunctionOfLiveManager;
  Assets::contentBase = &ContentBase;
  UIIcon::loadRenderTextureAtlas = &AtlasOfLiveManager;
  Tessor::Engine::QVNetwork::SocketClient::recordConnectedAddress = [](const std::string& host) {
    BIBase::SetConnectedAddress(host);
  };
  WorldmapsScroll::canvasSize = &PanelCanvasSize;
  // The two functions are matched by position, so their order must follow the members of SignIn;
  // the same holds for StartUp below.
  IAPManager::SignIn = {&SignedInAccountId, [] { return NetManagertoLua::Net(); }};
  NetManagertoLua::StartUp = {&LoadSceneThroughSwitcher, &ToggleGameDebug};
}

// Only the links are cleared and no manager is destroyed. The function hooks become null and the
// two grouped ones return to their default values.
void SubsystemHooks::Uninstall() {
  ClubFramework::LuaManager::BindTables = nullptr;
  ServiceManager::StopServiceHook = nullptr;
  CsToLuaCaller::messageDispatcher = nullptr;
  LuaPooledItem::findLuaFunction = nullptr;
  Assets::contentBase = nullptr;
  UIIcon::loadRenderTextureAtlas = nullptr;
  Tessor::Engine::QVNetwork::SocketClient::recordConnectedAddress = nullptr;
  WorldmapsScroll::canvasSize = nullptr;
  IAPManager::SignIn = {};
  NetManagertoLua::StartUp = {};
}

}  // namespace club
