/*
 * Gives Lua scripts one object for sign-in, the game server connection, scenes, panels, face
 * pictures, settings and analytics. A sign-in runs from SDKLogin through the answer in
 * OnSDKLoginFinished to DoConnectServer, which has SendLoginRequest pass the player's key to Lua.
 * A lost connection leads OnConnectLost to start ReconnectRoutine, which tries with growing pauses
 * before it falls back to ReturnToLogin. The flags atLoginScreen_ and loggedOut_ decide whether a
 * loss is retried, and reconnectTask_ keeps a second round from starting. Awake registers the
 * listeners that OnDestroy takes out.
 */
#include "bindings/net/NetManagertoLua.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "assets/web/WebCacheFile.h"
#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "config/records/Records.pb.h"
#include "config/SystemLanguage.h"
#include "core/app/AppConfig.h"
#include "core/app/AppContainer.h"
#include "core/scene/CameraAdjust.h"
#include "core/log/DebugLog.h"
#include "core/app/DeviceNetInfo.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/log/LogManager.h"
#include "core/app/ManagerNames.h"
#include "core/app/SoundSettings.h"
#include "core/time/TimeSource.h"
#include "core/time/TimeUtil.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/bridge/Call.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/WebAssetRequests.h"
#include "platform/engine/ui/Image.h"
#include "script/CsToLuaCaller.h"
#include "services/FirebaseManager.h"
#include "services/TdManager.h"
#include "core/native/UnityPluginTools.h"
#include "services/bi/BIHelper.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/CustomSDK_Utils.h"
#include "update/ServiceManager.h"

namespace club {

namespace {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;
using Tools = com::Tarvos::plugin::tools::UnityPluginTools;

// The names up to kLastIpPort are keys of the local database on the player's device. Renaming one
// would make existing installations lose the stored value.
constexpr const char* kLoginFirst = "login_first_new";
constexpr const char* kLastPlatform = "login_lastplatform_new";
constexpr const char* kGuestNeedReset = "login_guest_need_reset";
constexpr const char* kLastKelmid = "LAST_LOGIN_KELMID";
constexpr const char* kLastIpPort = "LAST_LOGIN_IP_PORT";
constexpr const char* kWaitPanel = "p_waitPanel";
constexpr const char* kFaceOwner = "NetManagertoLua.GetHttpFace";
constexpr int kFaceTimeoutSeconds = 3;

// A holder can be set while the Lua function behind it is gone, so both conditions are tested
// before a callback is stored or called.
bool Present(const bridge::FunctionHolder& function) { return function && function->IsAlive(); }

bool IsWebAddress(std::string_view url) {
  const auto startsWith = [url](std::string_view scheme) {
    // The length test comes first, because the loop below reads as many characters of the url as
    // the scheme has.
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      // Only the url's side is lowered, so the schemes given below must be in lower case. The cast
      // matters because tolower is undefined for negative char values.
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The panel manager when one has been made; none is made here.
ClubFramework::PanelManager* LivePanelManager() {
  return ClubFramework::PanelManager::HasInstance() ? ClubFramework::PanelManager::Instance() : nullptr;
}

std::vector<std::string> ActivePanelNames() {
  // A hook set in Panels takes the place of the panel manager entirely, and DestroyPanel follows
  // the same rule, so both should be set together.
  if (NetManagertoLua::Panels.activePanelNames) return NetManagertoLua::Panels.activePanelNames();
  ClubFramework::PanelManager* panels = LivePanelManager();
  const auto names = panels != nullptr ? panels->GetActivePanelNames() : nullptr;
  // The names are returned by value. ReturnToLogin depends on that, since it destroys panels while
  // walking the list.
  return names ? *names : std::vector<std::string>();
}

void DestroyPanel(const std::string& name) {
  if (NetManagertoLua::Panels.destroyPanel) {
    NetManagertoLua::Panels.destroyPanel(name);
  } else if (ClubFramework::PanelManager* panels = LivePanelManager()) {
    panels->DestroyPanel(name);
  }
}

// The result, its user and the linked account may each be missing, so they are tested from the
// outside in.
bool HasFacebook(const std::shared_ptr<YQPassportResult>& result) {
  return result && result->User && result->User->Facebook;
}
bool HasApple(const std::shared_ptr<YQPassportResult>& result) {
  return result && result->User && result->User->Siwa;
}

std::string MessageText(int code) {
  const std::optional<std::string_view> text = SystemLanguage::GetTextByMessageCode(code);
  // A code without a text gives an empty string, so callers can pass the result straight to
  // ShowTip.
  return text ? std::string(*text) : std::string();
}

std::string AppVersionText() {
  const VersionInfo& version = ServiceManager::PackResVersion;
  return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." + std::to_string(version.Build);
}

std::string SystemName() {
  switch (engine::Application::GetPlatform()) {
    case engine::RuntimePlatform::IPhonePlayer: return "ios";
    case engine::RuntimePlatform::Android: return "android";
    // Any platform other than the two phone systems is reported as "editor", a desktop build
    // included.
    default: return "editor";
  }
}

}  // namespace

// The listener handles are members built once and bound to this object, because removing a
// listener needs the same handle that was added.
NetManagertoLua::NetManagertoLua()
    : onSDKLoginResult_(this, &NetManagertoLua::OnSDKLoginResult),
      onConnectLost_(this, &NetManagertoLua::OnConnectLost),
      onServerError_(this, &NetManagertoLua::OnServerError),
      onLoadProgress_(this, &NetManagertoLua::OnLoadProgress) {}

NetManagertoLua::~NetManagertoLua() = default;

// The methods here reach the network through this function, so setting NetOverride redirects them
// all at once.
QVNetwork::NetManager* NetManagertoLua::Net() {
  return NetOverride != nullptr ? NetOverride : QVNetwork::NetManager::GetInstance();
}

// ---------------------------------------------------------------- life cycle

void NetManagertoLua::Awake() {
  if (ClientEventManager* hub = ClientEventManager::GetInstance()) {
    // Taken out and added again, so that each is registered once.
    hub->RemoveListener(EventSDKLoginResult, onSDKLoginResult_);
    hub->RemoveListener(EventConnectLost, onConnectLost_);
    hub->RemoveListener(EventServerError, onServerError_);
    hub->AddListener(EventSDKLoginResult, onSDKLoginResult_);
    hub->AddListener(EventConnectLost, onConnectLost_);
    hub->AddListener(EventServerError, onServerError_);
  }
  // The handler keeps an engine::Ref and not a bare this pointer, because a passport answer can
  // arrive after this object has been destroyed.
  CustomSDK_Passport::AddPassportHandler(
      CustomSDK::Instance(), [ref = engine::Ref<NetManagertoLua>(this)](PassportAction action,
                                                                         const std::shared_ptr<YQPassportResult>& result) {
        // When the object is gone, Get yields null and the answer is dropped.
        if (NetManagertoLua* manager = ref.Get()) manager->OnSDKLoginFinished(action, result);
      });
}

void NetManagertoLua::OnDestroy() {
  // The reconnect coroutine is stopped before the network thread goes, so that it cannot try
  // another connection during the teardown.
  StopReconnect();
  Net()->DestroyThread();
  // The hub is asked for only if it still exists, so tearing down does not bring a new one into
  // being merely to remove listeners from it.
  if (!ClientEventManager::IsReleased() && ClientEventManager::HasInstance()) {
    ClientEventManager* hub = ClientEventManager::GetInstance();
    hub->RemoveListener(EventSDKLoginResult, onSDKLoginResult_);
    hub->RemoveListener(EventConnectLost, onConnectLost_);
    hub->RemoveListener(EventServerError, onServerError_);
    // Awake does not add this listener; LoadLevel does, so it may not be registered at this point.
    hub->RemoveListener(SceneLoadProgressEvent, onLoadProgress_);
  }
}

void NetManagertoLua::OnApplicationPause(bool paused) { Net()->isApplicationPause = paused; }

void NetManagertoLua::OnApplicationQuit() {
  DebugLog::Log(fmt::format("Application ending after {} seconds", static_cast<float>(engine::Time::GetTime())));
}

// ---------------------------------------------------------------- sign-in

void NetManagertoLua::SDKLoginAuto(const bridge::FunctionHolder& callback) {
  // Signs in again the way the player last did. The stored text is "false" once
  // ConnectAfterSDKLogin has run, meaning that this is no longer the first sign-in.
  const std::string first = LocalDatabaseManager::GetStringDatabase(kLoginFirst);
  engine::Console::Log("SDKLoginAuto.." + first);
  if (first == "false") {
    // The number was written by ConnectAfterSDKLogin from the same enumeration, so the values of
    // LoginType must not be renumbered.
    const auto type = static_cast<LoginType>(LocalDatabaseManager::GetIntDatabase(kLastPlatform));
    SDKLogin(callback, type, false);
  } else {
    // Without an earlier sign-in nothing is started, so the wait panel has to go or it would cover
    // the choice of sign-in.
    ClosePanel(kWaitPanel);
  }
}

void NetManagertoLua::SDKLoginGuest(const bridge::FunctionHolder& callback) {
  // The flag is raised after a successful account binding. The next guest sign-in then resets the
  // account instead of returning to the one that is now bound.
  const bool needReset = LocalDatabaseManager::GetStringDatabase(kGuestNeedReset) == "true";
  ShowPanel(kWaitPanel);
  if (needReset) {
    SDKLogin(callback, LoginType::Guest, true);
    // Lowered as soon as the reset has been requested, so a further guest sign-in is an ordinary
    // one.
    LocalDatabaseManager::SetStringDatabase(kGuestNeedReset, "false");
  } else {
    SDKLogin(callback, LoginType::Guest, false);
  }
}

void NetManagertoLua::SDKLoginFacebook(const bridge::FunctionHolder& callback) {
  // The wait panel is shown before the request, so that an answer that comes at once finds it
  // already open.
  ShowPanel(kWaitPanel);
  SDKLogin(callback, LoginType::FB, false);
}

void NetManagertoLua::SDKLoginApple(const bridge::FunctionHolder& callback) {
  ShowPanel(kWaitPanel);
  SDKLogin(callback, LoginType::SIWA, false);
}

void NetManagertoLua::SDKLogin(const bridge::FunctionHolder& callback, LoginType type, bool reset) {
  DebugLog::LogWarning("SDKLogin!!!");
  // A missing callback leaves the earlier one in place. The repeated sign-in in OnSDKLoginFinished
  // passes nullptr for this reason, and the first caller still hears the outcome.
  if (Present(callback)) sdkLoginCallback_ = callback;
  if (reset) {
    // With reset set, the type is not used: the account is reset and the answer comes back as the
    // Reset action.
    CustomSDK_Passport::ResetAccount(CustomSDK::Instance());
  } else {
    CustomSDK_Passport::Login(CustomSDK::Instance(), type);
  }
}

void NetManagertoLua::BindAccount() { CustomSDK_Passport::BindAccount(CustomSDK::Instance(), SocialType::FB, false); }

void NetManagertoLua::SDKLogout() {
  PushEvent(EventSDKLogout, ClientEvent::Args{std::any(std::string("SDKLogout"))});
}

// Sorts the passport's answer by its code. Success leads on to the server connection, failures are
// reported through RaiseLoginFailed, and two codes start another sign-in.
void NetManagertoLua::OnSDKLoginFinished(PassportAction action, const std::shared_ptr<YQPassportResult>& result) {
  engine::Console::Log("OnSDKLoginFinished");
  if (!result) {
    // A passport answer without a result is a failed sign-in, not a crash.
    RaiseLoginFailed();
    return;
  }
  const std::string message = result->Message.value_or("");
  switch (result->Code) {
    case 0:
      // Stored before anything else, because ConnectAfterSDKLogin and SendLoginRequest read the
      // account from this member.
      yqPassportResult = result;
      if (action == PassportAction::Login || action == PassportAction::Reset) {
        // A result without a linked account is a guest, so no reset is left to do and the flag is
        // lowered.
        if (!HasFacebook(result) && !HasApple(result)) LocalDatabaseManager::SetStringDatabase(kGuestNeedReset, "false");
        ConnectAfterSDKLogin();
      } else if (action == PassportAction::Bind) {
        // The guest account has now been tied to a social one, so the next guest sign-in must
        // start with a reset.
        LocalDatabaseManager::SetStringDatabase(kGuestNeedReset, "true");
        ConnectAfterSDKLogin();
      }
      // For an action other than these three the result is kept, but no connection is made.
      return;
    case 20000:
      if (!message.empty()) {
        const std::shared_ptr<YQUser> offline = CustomSDK_Passport::OfflineUser(CustomSDK::Instance());
        // The offline user and its id may both be missing, in which case the tip ends after the
        // colon.
        const std::string id = offline && offline->KelmId ? *offline->KelmId : std::string();
        ShowTip("[Demo] offlineUser: " + id);
      }
      RaiseLoginFailed();
      return;
    case 20017:
    case 20018:
      // Both codes turn the attempt into a Facebook sign-in. No failure is raised here, as the
      // outcome of the new attempt is still to come.
      SDKLoginFacebook(nullptr);
      return;
    case 990001:
      // The notice is left to Lua, and no login failure is raised for this code.
      if (!message.empty()) CsToLuaCaller::GetInstance()->AccountDeleteNotice(message);
      return;
    default:
      if (!message.empty()) ShowTip(message);
      RaiseLoginFailed();
      // Only a failed binding can open the link panel again, and only if showBindPanel_ was set
      // beforehand.
      if (action == PassportAction::Bind) {
        engine::Console::LogWarning("OnSDKLoginFinished :type " + PassportActionName(action) + "  showBindPanel " +
                                    (showBindPanel_ ? "True" : "False"));
        if (showBindPanel_) {
          ShowPanel("P_FBLinkPanel");
          // Cleared after one use, so a second failure does not open the panel again.
          showBindPanel_ = false;
        }
      }
      return;
  }
}

void NetManagertoLua::ConnectAfterSDKLogin() {
  deviceId = Tools::getDeviceId();
  DoConnectServer(false);
  // Written whether or not the connection came about, since the passport sign-in itself succeeded
  // and SDKLoginAuto can repeat it.
  LocalDatabaseManager::SetIntDatabase(kLastPlatform, static_cast<std::int32_t>(LinkedType(yqPassportResult)));
  LocalDatabaseManager::SetStringDatabase(kLoginFirst, "false");
}

LoginType NetManagertoLua::LinkedType(const std::shared_ptr<YQPassportResult>& result) {
  // Facebook is tested first, so an account with both links counts as FB. SendLoginRequest uses
  // the same order, and the two must agree.
  if (HasFacebook(result)) return LoginType::FB;
  if (HasApple(result)) return LoginType::SIWA;
  return LoginType::Guest;
}

// ---------------------------------------------------------------- connect and login request

void NetManagertoLua::DoConnectServer(bool isReconnect) {
  // Cleared before the time check, so even a call that is turned away below ends the logged-out
  // state, and a later loss may be retried.
  loggedOut_ = false;
  const std::int64_t now = TimeSource::UnixMilliseconds();
  const std::int64_t gap = now - lastConnectTime_;
  // Turns away attempts that follow too soon. The test for a negative gap covers a clock that was
  // set back: with the last attempt at 10000 and the time now 9000, the gap is -1000 and the
  // attempt goes on.
  if (gap >= 0 && gap < MinConnectGapMs) return;
  // Only attempts that pass the check set the time, so repeated calls do not keep pushing the next
  // permitted one further away.
  lastConnectTime_ = now;
  // The login request follows only an opened connection. On failure the listeners hear of it
  // first, and then the login screen is shown.
  if (Net()->ConnectGameServerGateway()) {
    SendLoginRequest(isReconnect);
  } else {
    DebugLog::LogWarning("ReconnectServer!!!");
    RaiseLoginFailed();
    ReturnToLogin();
  }
}

// Collects who the player is and what the device reports, then leaves it to Lua to build and send
// the request. Type and key are chosen together: a guest is known by the device id, a linked
// player by the account's OpenId.
void NetManagertoLua::SendLoginRequest(bool isReconnect) {
  LoginType type = LoginType::Guest;
  std::string key = Tools::getDeviceId();
  if (yqPassportResult && yqPassportResult->User) {
    const YQUser& user = *yqPassportResult->User;
    if (user.Facebook) {
      type = LoginType::FB;
      // A linked account without an OpenId gives an empty key and does not fall back to the device
      // id, which would not fit the FB type.
      key = user.Facebook->OpenId.value_or("");
    } else if (user.Siwa) {
      type = LoginType::SIWA;
      key = user.Siwa->OpenId.value_or("");
    }
  }
  const int utcOffsetHours = TimeUtil::UtcOffsetHours();
  const std::int32_t resVersion = ServiceManager::LocalResVersion();
  // The device details may be unavailable, and an empty string then stands for a missing value in
  // the request.
  const std::string androidVersion = DeviceNetInfo::Instance().GetAndroidVersion().value_or("");
  const std::string ip = DeviceNetInfo::Instance().GetIPv4Address().value_or("");
  LanguageManager* languages = LanguageManager::Instance();
  const std::string language = languages != nullptr ? languages->CurrentLanguage() : std::string();
  const std::string region = engine::Application::GetRegionName();
  const std::string device = Tools::getDeviceId();

  // Analytics are optional: without a manager the values are skipped and the login goes on. The
  // once-only calls are for facts about the device, while version and system may change.
  if (TdManager* analytics = TdManager::Instance()) {
    analytics->UserSetOnce("device_id", device);
    analytics->UserSetOnce("region", region);
    analytics->UserSetOnce("country", region);
    analytics->UserSet("app_version", AppVersionText());
    analytics->UserSet("system", SystemName());
  }

  const std::string typeText = std::to_string(static_cast<std::int32_t>(type));
  if constexpr (AppConfig::IsDebug) {
    DebugLog::Log("PBLoginRequest : type " + typeText + "    key " + key);
  } else {
    // The key signs the player in: only its tail may reach the log.
    engine::Console::Log("PBLoginRequest : type " + typeText + "    key " + LogHelper::SecretTail(key));
  }
  // The arguments are matched by position and several neighbours are strings, so a swapped pair
  // would still compile. Keep the order in step with OnLoginRequest.
  CsToLuaCaller::GetInstance()->OnLoginRequest(isReconnect, utcOffsetHours, resVersion, static_cast<std::int32_t>(type),
                                               key, androidVersion, language, region, ip, device);
}

void NetManagertoLua::DisconnectServer() {
  // The coroutine is stopped first, or it could open the connection again right after it is
  // closed.
  StopReconnect();
  Net()->DisconnectServer();
  RaiseLoginFailed();
}

// ---------------------------------------------------------------- login screen and reconnect

void NetManagertoLua::ReturnToLogin() {
  // Waiting response functions belong to the session that has ended, so they are dropped before
  // the listeners are told of the return.
  Net()->ClearWaitResponseFuncs();
  PushEvent(EventReturnedToLogin);
  static const std::vector<std::string> kept = {"p_rollingscreenPanel", "p_TipsPanel", "p_maskPanel",
                                                "p_TopInfoPanel"};
  // Panels not on the kept list are destroyed. The list of names is a copy, so destroying a panel
  // does not disturb the loop.
  for (const std::string& name : ActivePanelNames()) {
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) DestroyPanel(name);
  }
  // Comes after the loop, because the login panel is not on the kept list and would otherwise be
  // destroyed along with the rest.
  CsToLuaCaller::GetInstance()->ShowLoginPanel();
  // From here until OnLoginSucceed a lost connection is reported and not retried.
  atLoginScreen_ = true;
}

void NetManagertoLua::OnConnectLost(ClientEvent& /*event*/) {
  // No reconnect is started at the login screen or after a logout. The tip appears only in the
  // first case, as a logout was asked for.
  if (atLoginScreen_ || loggedOut_) {
    ClosePanel(kWaitPanel);
    if (!loggedOut_) {
      ShowTip(MessageText(MessageConnectFailed));
      DebugLog::LogException("Connect failed!");
    }
    return;
  }
  // A round is already running, and a second one would count its attempts in the same
  // reconnectCount_.
  if (reconnectTask_) {
    DebugLog::LogException("Start reconnect but coroutine-reconnect is not null!");
    return;
  }
  DebugLog::LogException("Start Reconnect!");
  // Must come before the coroutine starts: it calls StopReconnect, which sets the count to zero
  // for the new round and would end a round already started.
  DisconnectServer();
  engine::Task task = StartCoroutine(ReconnectRoutine());
  // The first step may already have ended the task.
  reconnectTask_ = task && !task.IsDone() ? task : engine::Task();
  ClosePanel(kWaitPanel);
  // Shown last, because DisconnectServer has just raised a login failure and its listeners have
  // already run.
  ShowPanel("p_WeekNetworkPanel");
}

// Each pass checks the connection, counts, tries once and then waits. An attempt is therefore
// judged at the start of the next pass, after the pause.
engine::Task NetManagertoLua::ReconnectRoutine() {
  while (true) {
    if (Net()->isAlive()) {
      // The handle is cleared before leaving, or OnConnectLost would take the round as still
      // running at the next loss.
      reconnectTask_ = engine::Task();
      co_return;
    }
    ++reconnectCount_;
    // The count is raised before the test, so there is one attempt fewer than MaxReconnectTimes.
    // If that were 5, passes 1 to 4 would each try and pass 5 would give up.
    if (reconnectCount_ > MaxReconnectTimes - 1) {
      // With the handle already cleared, the StopReconnect below only resets the count and does
      // not stop the coroutine from inside itself.
      reconnectTask_ = engine::Task();
      ShowTip(MessageText(MessageReconnectFailed));
      DebugLog::LogException("Reconnect failed!");
      ReturnToLogin();
      StopReconnect();
      co_return;
    }
    // An attempt that DoConnectServer turns away as too early still counts as a pass.
    DoConnectServer(true);
    // The exponent is the count held between 1 and 3, so the pauses last 2, 4 and 8 seconds, and 8
    // from then on.
    const int exponent = std::max(1, std::min(reconnectCount_, 3));
    co_await engine::WaitForSeconds{static_cast<float>(1 << exponent)};
  }
}

void NetManagertoLua::StopReconnect() {
  reconnectCount_ = 0;
  if (reconnectTask_) {
    // The handle is copied and the member cleared before the stop, so code that runs during the
    // stop already finds no round in progress.
    const engine::Task running = reconnectTask_;
    reconnectTask_ = engine::Task();
    StopCoroutine(running);
  }
}

void NetManagertoLua::OnLoginSucceed() {
  // Called once the login has been accepted. It makes a later loss count as one worth retrying and
  // gives that round a fresh count.
  atLoginScreen_ = false;
  StopReconnect();
}

void NetManagertoLua::OnServerError(ClientEvent& /*event*/) { LuaLogout(); }

void NetManagertoLua::LuaLogout() {
  // Set before the disconnect, so a lost-connection event that arrives from here on takes the
  // quiet branch of OnConnectLost and starts no reconnect.
  loggedOut_ = true;
  ClosePanel(kWaitPanel);
  DisconnectServer();
  ReturnToLogin();
}

// Passes the sign-in outcome to the script that asked for it. The callback stays stored, so it is
// called again for each later result.
void NetManagertoLua::OnSDKLoginResult(ClientEvent& event) {
  if (!Present(sdkLoginCallback_)) return;
  // A copy is called because the script may start another sign-in from inside it, which replaces
  // the member.
  const bridge::FunctionHolder callback = sdkLoginCallback_;
  // The first argument must be a bool, as RaiseLoginFailed sends it.
  callback->Call(event.GetArg<bool>(0));
}

// ---------------------------------------------------------------- test sign-ins

void NetManagertoLua::TestLogin(const bridge::FunctionHolder& /*callback*/) {
  LoadOrCreateKelmid();
  // Marks the player as being at the login screen, so a failed test connection ends in a tip and
  // not in a round of reconnects.
  atLoginScreen_ = true;
  DoConnectServer(false);
}

void NetManagertoLua::KelmidLogin(const bridge::FunctionHolder& /*callback*/) {
  DebugLog::LogWarning("KelmidLogin!!!");
  // Stored as the last id, so a later TestLogin picks up the same one.
  LocalDatabaseManager::SetStringDatabase(kLastKelmid, loginKelmid);
  Kelmid = loginKelmid;
  atLoginScreen_ = true;
  DoConnectServer(false);
}

void NetManagertoLua::ConnectInternetTestServer() {
  userName = engine::SystemInfo::GetDeviceUniqueIdentifier();
  LoadOrCreateKelmid();
  DoConnectServer(false);
}

// Reuses the stored id if there is one. Otherwise it draws a number and stores its text, so the
// device keeps the same id on later runs.
void NetManagertoLua::LoadOrCreateKelmid() {
  const std::string stored = LocalDatabaseManager::GetStringDatabase(kLastKelmid);
  if (!stored.empty()) {
    Kelmid = stored;
    return;
  }
  // A generator of its own: reseeding the engine's would make the game's own draws repeatable.
  static std::mt19937 generator{std::random_device{}()};
  // Both bounds are included, so the id is a non-negative number that fits a signed 32-bit
  // integer.
  std::uniform_int_distribution<std::int32_t> draw(0, 2147483646);
  const std::string id = std::to_string(draw(generator));
  Kelmid = id;
  LocalDatabaseManager::SetStringDatabase(kLastKelmid, id);
}

// Accepts "host:port" and changes the settings only after both halves have been checked, so a
// rejected address leaves host and port as they were.
void NetManagertoLua::SetServerAddrIp(const std::string& address) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = address.find(':', start);
    // The last part has no colon after it and therefore runs to the end of the text: "host:8080"
    // gives "host" and "8080".
    parts.push_back(address.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Text without a colon or with more than one is ignored without an error, while a bad port
  // raises one.
  if (parts.size() != 2) return;
  // A decimal 32-bit integer, blanks around it and a sign allowed, as the scripts have written it.
  const std::string& portText = parts[1];
  std::int32_t port = 0;
  const char* first = portText.data();
  const char* last = portText.data() + portText.size();
  while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
  while (last != first && std::isspace(static_cast<unsigned char>(last[-1]))) --last;
  // The plus sign is skipped by hand because from_chars accepts only a minus sign. It does not
  // skip blanks either, hence the two loops above.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, port);
  // Three cases are refused: no digits at all, a number too large for 32 bits, and leftovers after
  // the digits such as "80x", where end stops before last.
  if (first == last || error != std::errc() || end != last) {
    throw std::invalid_argument("Input string was not in a correct format.");
  }
  // Every look-up would cut the host at a zero byte and reach another one.
  if (parts[0].find('\0') != std::string::npos) {
    throw std::invalid_argument("NetManagertoLua.SetServerAddrIp: the host holds a zero byte");
  }
  AppConfig::SetSocketHost(parts[0]);
  AppConfig::SetSocketPort(port);
}

std::string NetManagertoLua::GetLastSelectIpPort() {
  const std::string stored = LocalDatabaseManager::GetStringDatabase(kLastIpPort);
  DebugLog::Log("GetLastSelectIpPort " + stored);
  return stored;
}

// ---------------------------------------------------------------- pass-throughs

void NetManagertoLua::SendFromLua(std::int32_t msgId, const std::vector<std::uint8_t>& payload, bool isWait) {
  Net()->SendBuffer(msgId, payload, isWait);
}
void NetManagertoLua::SendEmty(std::int32_t msgId) { Net()->Send(msgId); }
void NetManagertoLua::Register(std::int32_t msgId, const bridge::FunctionHolder& function) {
  Net()->Register(msgId, function);
}
void NetManagertoLua::RegisterCsToLua(const std::string& name, const bridge::FunctionHolder& function) {
  Net()->RegisterCsToLua(name, function);
}
void NetManagertoLua::AddWaitResponseFunc(const bridge::FunctionHolder& function, std::int32_t msgId) {
  // The function is added first and then also called once at once, so a script must expect a call
  // before any response has come.
  Net()->AddWaitResponseFunc(function, msgId);
  if (Present(function)) function->Call();
}
void NetManagertoLua::DoWaitResponseFuncs() { Net()->DoWaitResponseFuncs(); }
void NetManagertoLua::UpdateDefultTimeout(std::int32_t seconds) { Net()->UpdateDefultTimeout(seconds); }
void NetManagertoLua::TimeSync() { Net()->TimeSync(); }
void NetManagertoLua::SetTimeDiff(std::int64_t serverTime, std::int32_t zone) { Net()->SetTimeDiff(serverTime, zone); }
float NetManagertoLua::GetServerZone() { return Net()->GetServerZone(); }
std::int64_t NetManagertoLua::GetCurServerTime() { return Net()->GetCurServerTime(); }
float NetManagertoLua::GetRealTimeFromServerTime(std::int64_t serverTime) {
  return Net()->GetRealTimeFromServerTime(serverTime);
}
float NetManagertoLua::GetRealtimeSinceStartup() const { return engine::Time::GetRealtimeSinceStartup(); }

// ---------------------------------------------------------------- scenes and the object registry

void NetManagertoLua::LoadLevel(const std::string& sceneName, const bridge::FunctionHolder& progress) {
  // Replaced even when no callback is given, unlike in SDKLogin, so an earlier caller does not
  // receive the progress of this load.
  loadLevelCallback_ = progress;
  if (ClientEventManager* hub = ClientEventManager::GetInstance()) {
    // Registered once however often the scripts load a level.
    hub->RemoveListener(SceneLoadProgressEvent, onLoadProgress_);
    hub->AddListener(SceneLoadProgressEvent, onLoadProgress_);
  }
  // The load begins only after the listener is in place, so that its first progress event is not
  // missed.
  if (StartUp.loadScene) StartUp.loadScene(sceneName);
}

void NetManagertoLua::OnLoadProgress(ClientEvent& event) {
  if (!Present(loadLevelCallback_)) return;
  const bridge::FunctionHolder callback = loadLevelCallback_;
  // The event carries whole percent and the script receives a fraction: 45 becomes 0.45.
  callback->Call(static_cast<double>(event.GetArg<std::int32_t>(0)) / 100.0);
}

void NetManagertoLua::LauncherGameScene() {
  // The scene to load is named after the screen orientation, so a scene must exist under each name
  // that OrientationName can return.
  if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->LoadScene(CameraAdjust::OrientationName());
}

bool NetManagertoLua::GetPortrait() const { return CameraAdjust::IsPortrait(); }
void NetManagertoLua::SetPortrait(bool portrait) { CameraAdjust::SetPortrait(portrait); }

void NetManagertoLua::MatchReset() {
  engine::SceneManager* scenes = engine::SceneManager::Current();
  if (scenes == nullptr || scenes->GetActiveScene() == nullptr) return;
  // The name is copied first, because loading the scene again may do away with the scene object it
  // came from.
  const std::string name = scenes->GetActiveScene()->GetName();
  scenes->LoadScene(name);
}

std::string NetManagertoLua::GetCurrenScene() const {
  engine::SceneManager* scenes = engine::SceneManager::Current();
  return scenes != nullptr && scenes->GetActiveScene() != nullptr ? scenes->GetActiveScene()->GetName() : std::string();
}

void NetManagertoLua::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
void NetManagertoLua::ChangeTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

// Hands out an object's position in the registry as its id. With two objects registered as 0 and
// 1, adding the first again returns 0. New entries go to the end, so earlier ids stay valid.
std::int32_t NetManagertoLua::AddGameObject(engine::GameObject* object) {
  // A destroyed or null object gets -1, which GetGameObjectById answers with null.
  if (!engine::IsAlive(object)) return -1;
  for (std::size_t i = 0; i < objectRegistry_.size(); ++i) {
    if (objectRegistry_[i].Get() == object) return static_cast<std::int32_t>(i);
  }
  objectRegistry_.emplace_back(object);
  return static_cast<std::int32_t>(objectRegistry_.size() - 1);
}

std::int32_t NetManagertoLua::AddGameObjectByName(const std::string& path) {
  engine::Transform* self = GetTransform();
  // The path is searched from this object's own transform, so only objects below it can be
  // registered by name.
  engine::Transform* child = self != nullptr ? self->Find(path) : nullptr;
  return child != nullptr ? AddGameObject(child->GetGameObject()) : -1;
}

engine::GameObject* NetManagertoLua::GetGameObjectById(std::int32_t index) const {
  // The negative test has to come before the cast, which would turn -1 into a very large index.
  if (index < 0 || static_cast<std::size_t>(index) >= objectRegistry_.size()) return nullptr;
  return objectRegistry_[static_cast<std::size_t>(index)].Get();
}

// ---------------------------------------------------------------- panels

bool NetManagertoLua::RegisterWidgetActiveNotice(std::uint32_t id, const std::string& name) {
  ClubFramework::PanelManager* panels = LivePanelManager();
  // Without a panel manager the answer is false, so the script can tell that nothing was
  // registered.
  return panels != nullptr && panels->RegisterWidgetActiveNotice(id, name);
}
void NetManagertoLua::UnregisterWidgetActiveNotice(std::uint32_t id, const std::string& name) {
  if (ClubFramework::PanelManager* panels = LivePanelManager()) panels->UnregisterWidgetActiveNotice(id, name);
}
void NetManagertoLua::RegisterImageGrayNotice(const std::string& name) {
  if (ClubFramework::PanelManager* panels = LivePanelManager()) panels->RegisterImageGrayNotice(name);
}
void NetManagertoLua::UnregisterImageGrayNotice(const std::string& name) {
  if (ClubFramework::PanelManager* panels = LivePanelManager()) panels->UnregisterImageGrayNotice(name);
}

void NetManagertoLua::Modify_Face(const std::string& url, std::int32_t panelId, std::int32_t widgetId) {
  ClubFramework::LuaBehaviour* panel = ClubFramework::PanelManager::GetLuaBehaviourByID(panelId);
  engine::Object* widget = panel != nullptr ? panel->GetObjById(widgetId) : nullptr;
  // The cast yields null when the panel or the widget is missing or the widget is no image. The
  // picture is then dropped later, in ShowFace.
  faceImage_ = engine::Ref<engine::UI::Image>(dynamic_cast<engine::UI::Image*>(widget));
  StartCoroutine(GetHttpFace(url));
}

// The url is taken by value because the coroutine outlives its caller: a reference could be
// dangling after the first wait.
engine::Task NetManagertoLua::GetHttpFace(std::string url) {
  if (url.empty()) co_return;
  if (!IsWebAddress(url)) {
    // The address comes from outside: it must not read the device's own files.
    engine::Console::LogWarning(std::string(kFaceOwner) + " : only http and https addresses are fetched, not " +
                                WebCacheFile::LoggedUrl(url));
    co_return;
  }
  // The image of this call: a later Modify_Face must not receive this picture.
  const engine::Ref<engine::UI::Image> target = faceImage_;
  const std::shared_ptr<engine::WebRequest> request = WebCacheFile::NewTextureRequest(url);
  request->SetTimeout(kFaceTimeoutSeconds);
  co_await request->SendWebRequest();
  // The texture must be taken before the request is disposed of in the next line, since it comes
  // out of that request.
  engine::Texture2D* texture = WebCacheFile::TakeTexture(*request, kFaceOwner);
  request->Dispose();
  // The target is resolved only now, as the image may have been destroyed during the wait.
  // ShowFace ignores a null image.
  if (texture != nullptr) ShowFace(texture, target.Get());
}

void NetManagertoLua::SetFaceTexture(engine::Texture2D* texture) { ShowFace(texture, faceImage_.Get()); }

void NetManagertoLua::ShowFace(engine::Texture2D* texture, engine::UI::Image* image) {
  if (!engine::IsAlive(texture) || image == nullptr) return;
  // The sprite covers the whole texture, so one of 128 by 64 pixels gives a rectangle of that
  // size. The pivot of 0.5 in both directions is its centre.
  const engine::Rect whole(0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
  if (engine::Sprite* sprite = engine::Sprite::New(texture, whole, engine::Vector2{0.5f, 0.5f})) image->SetSprite(sprite);
}

// Marks the questionnaires reached so far and opens the one whose id equals the progress. With
// records 3, 5 and 8 and a progress of 5, records 3 and 5 are marked and only 5 is opened.
void NetManagertoLua::ShowWebView(std::int32_t progressId) {
  if (!GameConfigManager::HasInstance()) return;
  const std::shared_ptr<const PBQuestionnaire> table =
      GameConfigManager::Instance()->GetXmlData<PBQuestionnaire>("questionnaire");
  if (!table) return;
  const std::string& key = BIHelper::GetKey();
  for (const PBQuestionnaireDetail& record : table->infos()) {
    if (progressId >= record.id()) {
      // The player's key is part of the entry's name, so several players on one device keep
      // separate marks.
      LocalDatabaseManager::SetIntDatabase(key + ":" + std::to_string(record.id()), 1);
    }
    if (progressId != record.id()) continue;
    std::string address = record.url();
    // The search goes on behind the inserted key, so a key that itself contained "{0}" could not
    // keep the loop going forever.
    for (std::size_t at = address.find("{0}"); at != std::string::npos; at = address.find("{0}", at + key.size())) {
      address.replace(at, 3, key);
    }
    CustomSDK_Utils::ShowWebView(&CustomSDK::Instance(), address, false, "#FFFFFF", nullptr);
  }
}

// ---------------------------------------------------------------- settings, logs, analytics

bool NetManagertoLua::SetCurrentLanguage(const std::string& language) {
  if (LanguageManager* languages = LanguageManager::Instance()) languages->SetCurrentLanguage(language);
  // The answer is true even when there is no language manager, so it does not show that the
  // language was changed.
  return true;
}

float NetManagertoLua::GetSFXVolume() const { return SoundSettings::SFXVolume(); }
float NetManagertoLua::GetMusicVolume() const { return SoundSettings::MusicVolume(); }
void NetManagertoLua::ChangeSFXVolume(float volume) { SoundSettings::SFXVolume(volume); }

void NetManagertoLua::ToggleLog() { engine::Console::SetLogEnabled(!engine::Console::GetLogEnabled()); }

void NetManagertoLua::CheatDragonMin() {
  if (StartUp.toggleGameDebug) StartUp.toggleGameDebug();
}

void NetManagertoLua::GetDebugConfig(bool& log, bool& warning, bool& error) const {
  log = true;
  warning = false;
  error = false;
}

void NetManagertoLua::GetLogSetting(bool& log, bool& warning, bool& error, bool& exception) const {
  // Each level has a number of its own in the log manager. Without a manager all four settings are
  // reported as off.
  LogManager* logs = LogManager::Instance();
  log = logs != nullptr && logs->IsLevelEnabled(8);
  warning = logs != nullptr && logs->IsLevelEnabled(4);
  error = logs != nullptr && logs->IsLevelEnabled(1);
  exception = logs != nullptr && logs->IsLevelEnabled(16);
}

std::string NetManagertoLua::GetStringFormat(const std::string& format,
                                             const std::vector<CompositeFormat::Value>* values) {
  // Without a list of values the format comes back untouched, braces included. An empty list still
  // goes through the formatter.
  if (values == nullptr) return format;
  try {
    return CompositeFormat::Format(format, *values);
  } catch (const std::invalid_argument& error) {
    // The formatter's text names no member: the script author learns which call failed.
    throw std::invalid_argument(std::string("NetManagertoLua.GetStringFormat: ") + error.what());
  }
}

void NetManagertoLua::SDKPay(const std::string& /*productId*/, const bridge::FunctionHolder& callback) {
  if (Present(callback)) payCallback_ = callback;
}

std::string NetManagertoLua::FirebaseToken() const {
  const std::string& token = FirebaseManager::MsgToken;
  // The token addresses this device's push messages: outside debug builds only its tail is logged.
  engine::Console::LogWarning("FirebaseManager.MsgToken " + FirebaseManager::TokenForLog(token));
  return token;
}

bool NetManagertoLua::SetLoginProcessBI(const std::string& step, const std::string& detail) {
  // The result is fixed, so true means only that the step was passed on.
  BIHelper::LogLoginProcess(step, detail);
  return true;
}

void NetManagertoLua::BILogNaming(const std::string& name, std::int32_t gender, const std::string& result) {
  BIHelper::LogNaming(name, gender, result);
}
void NetManagertoLua::BIPushMessage(const std::string& type, const std::string& title, const std::string& subTitle,
                                    const std::string& content) {
  BIHelper::LogPushMessage(type, title, subTitle, content);
}
void NetManagertoLua::BILogMapTaskClick(std::uint32_t mapId, const std::string& taskId, std::uint32_t action,
                                        const std::string& reward) {
  BIHelper::LogMapTask(mapId, taskId, action, reward);
}
void NetManagertoLua::BILogPlot(std::uint32_t plotId, bool skipped) { BIHelper::LogPlot(plotId, skipped); }
void NetManagertoLua::BILogGuid(std::uint32_t groupId, std::uint32_t guideId) { BIHelper::LogGuide(groupId, guideId); }

// ---------------------------------------------------------------- client events

void NetManagertoLua::HideUpdataUI() { PushEvent(EventHideUpdateUI); }
// The event numbers in this group are written out directly, so they must match what the listeners
// register for.
void NetManagertoLua::ResetTypewriter() { PushEvent(3003); }
// The flag travels as a bool inside std::any, so a listener has to read it as exactly that type.
void NetManagertoLua::ShowMatch3Camera(bool flag) { PushEvent(3002, ClientEvent::Args{std::any(flag)}); }
void NetManagertoLua::CallBackAddStepSelect(bool flag) { PushEvent(3000, ClientEvent::Args{std::any(flag)}); }
void NetManagertoLua::SkipTurnTest() { PushEvent(8202); }
void NetManagertoLua::SendEventByLua(std::int32_t eventId) { PushEvent(eventId); }

// ---------------------------------------------------------------- helpers

void NetManagertoLua::RaiseLoginFailed() { PushEvent(EventSDKLoginResult, ClientEvent::Args{std::any(false)}); }

void NetManagertoLua::PushEvent(std::int32_t id, std::optional<ClientEvent::Args> args) {
  // Without a hub the event is lost without notice and is not kept for later.
  if (ClientEventManager* hub = ClientEventManager::GetInstance()) hub->PushImmediateEvent(id, std::move(args));
}

// Tips and panels are drawn by Lua, so these three helpers only pass the request across.
void NetManagertoLua::ShowTip(const std::string& text) { CsToLuaCaller::GetInstance()->ShowTipsText(text); }
void NetManagertoLua::ShowPanel(const std::string& name) { CsToLuaCaller::GetInstance()->ShowPanel(name); }
void NetManagertoLua::ClosePanel(const std::string& name) { CsToLuaCaller::GetInstance()->ClosePanel(name); }

}  // namespace club
