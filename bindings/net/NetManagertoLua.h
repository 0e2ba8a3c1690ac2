#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/ClientEventManager.h"
#include "core/text/CompositeFormat.h"
#include "net/socket/NetManager.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "services/account/AccountTypes.h"
#include "services/account/YQPassportResult.h"

namespace engine {
class Texture2D;
namespace UI {
class Image;
}
}  // namespace engine

namespace club {

// The sign-in and connection manager the scripts drive (registered as "NetManagertoLua"): from the
// account SDK's sign-in to a logged-in game-server connection, reconnecting while online when the
// connection drops, and back to the login screen when the server or the scripts end it. It is
// also the scripts' general service object (network pass-throughs, server time, client events).
// A plain component: the start-up adds it to the manager container's scene object. Main thread only.
class NetManagertoLua : public engine::MonoBehaviour {
 public:
  // What the manager needs of the panel manager when it returns to the login screen: the panel
  // manager's own calls unless replaced (tests).
  struct PanelAccess {
    std::function<std::vector<std::string>()> activePanelNames;
    std::function<void(const std::string& name)> destroyPanel;
  };
  static inline PanelAccess Panels;
  // What the manager needs of the start-up layer above it, installed by the start-up: the scene
  // switcher's scene change (nothing without it) and the game manager's debug flag, flipped by the
  // scripts' cheat (nothing without it). The switcher reports its progress as SceneLoadProgressEvent.
  struct StartUpAccess {
    std::function<void(const std::string& sceneName)> loadScene;
    std::function<void()> toggleGameDebug;
  };
  static inline StartUpAccess StartUp;
  static constexpr std::int32_t SceneLoadProgressEvent = 3015;

  static constexpr std::int32_t MaxReconnectTimes = 99999;
  static constexpr std::int32_t EventSDKLoginResult = 100001;
  static constexpr std::int32_t EventSDKLogout = 100002;
  static constexpr std::int32_t EventConnectLost = 100010;
  static constexpr std::int32_t EventServerError = 100011;
  static constexpr std::int32_t EventReturnedToLogin = 3018;
  static constexpr std::int32_t EventHideUpdateUI = 3013;
  // Connects closer together than this (milliseconds of the engine's wall clock) are ignored.
  static constexpr std::int64_t MinConnectGapMs = 200;
  static constexpr int MessageConnectFailed = 10011;
  static constexpr int MessageReconnectFailed = 10012;

  NetManagertoLua();
  ~NetManagertoLua() override;

  // ---- fields the scripts and the store code reach ----
  std::string userName;
  std::string loginKelmid;
  std::optional<std::string> Kelmid;
  std::string deviceId;
  std::string groupId;
  std::shared_ptr<YQPassportResult> yqPassportResult;

  // ---- sign-in ----
  void SDKLoginAuto(const bridge::FunctionHolder& callback);
  void SDKLoginGuest(const bridge::FunctionHolder& callback);
  void SDKLoginFacebook(const bridge::FunctionHolder& callback);
  void SDKLoginApple(const bridge::FunctionHolder& callback);
  void BindAccount();
  void NeedBindPanel() { showBindPanel_ = true; }
  void SDKLogout();
  void SDKSwitchAccount() {}
  // The passport handler.
  void OnSDKLoginFinished(PassportAction action, const std::shared_ptr<YQPassportResult>& result);

  // ---- connection ----
  void DoConnectServer(bool isReconnect = false);
  void DisconnectServer();
  void LuaLogout();
  void OnLoginSucceed();
  void TestLogin(const bridge::FunctionHolder& callback);
  void KelmidLogin(const bridge::FunctionHolder& callback);
  void ConnectInternetTestServer();
  void SetKelmidLogin(const std::string& id) { loginKelmid = id; }
  void SetUserName(const std::string& name) { userName = name; }
  std::optional<std::string> GetUID() const { return Kelmid; }
  bool GetSDKLoginStatus() const { return sdkLoginStatus_; }
  // "host:port". The port is parsed first: a bad one raises std::invalid_argument and changes
  // nothing; another number of parts changes nothing.
  void SetServerAddrIp(const std::string& address);
  std::string GetLastSelectIpPort();

  // ---- network and time pass-throughs ----
  void SendFromLua(std::int32_t msgId, const std::vector<std::uint8_t>& payload, bool isWait = true);
  void SendEmty(std::int32_t msgId);
  void Register(std::int32_t msgId, const bridge::FunctionHolder& function);
  void RegisterCsToLua(const std::string& name, const bridge::FunctionHolder& function);
  // Registers the function, then calls it once at once.
  void AddWaitResponseFunc(const bridge::FunctionHolder& function, std::int32_t msgId);
  void DoWaitResponseFuncs();
  void UpdateDefultTimeout(std::int32_t seconds);
  void TimeSync();
  void SetTimeDiff(std::int64_t serverTime, std::int32_t zone);
  float GetServerZone();
  std::int64_t GetCurServerTime();
  float GetRealTimeFromServerTime(std::int64_t serverTime);
  float GetRealtimeSinceStartup() const;
  void HttpSend(std::int32_t /*msgId*/, const std::vector<std::uint8_t>& /*payload*/) {}

  // ---- scenes, time scale, the object registry ----
  // Switches to the scene through the scene load manager. The function, the latest one given, gets
  // every progress step of the switch as a number from 0 to 1.
  void LoadLevel(const std::string& sceneName, const bridge::FunctionHolder& progress);
  // The game scene of the screen's orientation: "Portrait_Game" or "Landscape_Game".
  void LauncherGameScene();
  bool GetPortrait() const;
  void SetPortrait(bool portrait);
  // The active scene loaded again by its name.
  void MatchReset();
  std::string GetCurrenScene() const;
  void SetTimeScale(float scale);
  void ChangeTimeScale(float scale);
  void ChangeTargetFrameRate(std::int32_t /*rate*/) {}
  // The object's index: its first one when it is registered already; -1 for none.
  std::int32_t AddGameObject(engine::GameObject* object);
  // The child at the path under this manager's own scene object; -1 when there is none.
  std::int32_t AddGameObjectByName(const std::string& path);
  // None for an index out of range or an object destroyed since.
  engine::GameObject* GetGameObjectById(std::int32_t index) const;
  void ClearAllGameObject() { objectRegistry_.clear(); }

  // ---- panels: the panel manager's notices (nothing, and false, without a panel manager) ----
  bool RegisterWidgetActiveNotice(std::uint32_t id, const std::string& name);
  void UnregisterWidgetActiveNotice(std::uint32_t id, const std::string& name);
  void RegisterImageGrayNotice(const std::string& name);
  void UnregisterImageGrayNotice(const std::string& name);
  // The image widget of the panel shows the picture at the URL once it has arrived; a failed
  // download, an empty URL or a widget that is no image changes nothing.
  void Modify_Face(const std::string& url, std::int32_t panelId, std::int32_t widgetId);
  // The download step of Modify_Face: waits at most 3 seconds for the picture, which goes to the
  // image of that call.
  engine::Task GetHttpFace(std::string url);
  // The face image shows the whole texture, pivoted at its centre.
  void SetFaceTexture(engine::Texture2D* texture);
  // Marks every questionnaire up to the progress id as reached in the local store and opens the
  // page of the one with exactly that id.
  void ShowWebView(std::int32_t progressId);

  // ---- settings, logs, analytics ----
  bool SetCurrentLanguage(const std::string& language);
  float GetSFXVolume() const;
  float GetMusicVolume() const;
  void ChangeSFXVolume(float volume);
  // Switches the engine logger on or off.
  void ToggleLog();
  // Shows or hides the game manager's debug button.
  void CheatDragonMin();
  void GetDebugConfig(bool& log, bool& warning, bool& error) const;
  // Whether the log manager writes levels 8, 4, 1 and 16: log, warning, error, exception.
  void GetLogSetting(bool& log, bool& warning, bool& error, bool& exception) const;
  // The format filled with the values by the composite-format rules ("{0}", "{1:N2}", "{0,5}");
  // the format itself when there are no values. A malformed format, or one that does not fit its
  // values, raises std::invalid_argument.
  static std::string GetStringFormat(const std::string& format, const std::vector<CompositeFormat::Value>* values);
  // Keeps the callback; nothing else happens in this build.
  void SDKPay(const std::string& productId, const bridge::FunctionHolder& callback);
  // The push-messaging token (the log shows only its tail outside debug builds).
  std::string FirebaseToken() const;
  void ParseUrlScheme() {}
  void RestartApp() {}
  bool SetLoginProcessBI(const std::string& step, const std::string& detail = {});
  void RegisteHttp(std::int32_t /*msgId*/, const bridge::FunctionHolder& /*callback*/) {}
  // BI events through the BI helper.
  void BILogNaming(const std::string& name, std::int32_t gender, const std::string& result);
  void BIPushMessage(const std::string& type, const std::string& title, const std::string& subTitle,
                     const std::string& content);
  void BILogMapTaskClick(std::uint32_t mapId, const std::string& taskId, std::uint32_t action,
                         const std::string& reward);
  void BILogPlot(std::uint32_t plotId, bool skipped);
  void BILogGuid(std::uint32_t groupId, std::uint32_t guideId);

  // ---- client events ----
  void HideUpdataUI();
  void ResetTypewriter();
  void ShowMatch3Camera(bool flag);
  void CallBackAddStepSelect(bool flag);
  void SkipTurnTest();
  void SendEventByLua(std::int32_t eventId);

  // ---- state, for the bindings and tests ----
  bool AtLoginScreen() const { return atLoginScreen_; }
  bool LoggedOut() const { return loggedOut_; }
  std::int32_t ReconnectCount() const { return reconnectCount_; }
  bool Reconnecting() const { return static_cast<bool>(reconnectTask_); }
  std::int64_t LastConnectTime() const { return lastConnectTime_; }

  // The network manager used (the process-wide one unless a test gives its own).
  static inline QVNetwork::NetManager* NetOverride = nullptr;
  static QVNetwork::NetManager* Net();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void SDKLogin(const bridge::FunctionHolder& callback, LoginType type, bool reset);
  void ConnectAfterSDKLogin();
  void SendLoginRequest(bool isReconnect);
  void ReturnToLogin();
  void StopReconnect();
  void OnConnectLost(TessorEngine::ClientEvents::ClientEvent& event);
  void OnServerError(TessorEngine::ClientEvents::ClientEvent& event);
  void OnSDKLoginResult(TessorEngine::ClientEvents::ClientEvent& event);
  void OnLoadProgress(TessorEngine::ClientEvents::ClientEvent& event);
  static void ShowFace(engine::Texture2D* texture, engine::UI::Image* image);
  void LoadOrCreateKelmid();
  engine::Task ReconnectRoutine();

  static void RaiseLoginFailed();
  static void PushEvent(std::int32_t id, std::optional<TessorEngine::ClientEvents::ClientEvent::Args> args = {});
  static void ShowTip(const std::string& text);
  static void ShowPanel(const std::string& name);
  static void ClosePanel(const std::string& name);
  // The user's linked login type: FB when a Facebook account is linked, else SIWA for Apple, else Guest.
  static LoginType LinkedType(const std::shared_ptr<YQPassportResult>& result);

  using EventDelegate = TessorEngine::ClientEvents::ClientEventManager::EventDelegate;
  EventDelegate onSDKLoginResult_;
  EventDelegate onConnectLost_;
  EventDelegate onServerError_;
  EventDelegate onLoadProgress_;

  bridge::FunctionHolder sdkLoginCallback_;
  bridge::FunctionHolder payCallback_;
  bridge::FunctionHolder loadLevelCallback_;
  engine::Ref<engine::UI::Image> faceImage_;
  std::vector<engine::Ref<engine::GameObject>> objectRegistry_;
  std::int32_t reconnectCount_ = 0;
  engine::Task reconnectTask_;
  bool atLoginScreen_ = false;
  bool loggedOut_ = true;
  std::int64_t lastConnectTime_ = 0;
  bool sdkLoginStatus_ = false;
  bool showBindPanel_ = false;
};

}  // namespace club
