/*
 * Requests the server addresses, applies the reply to AppConfig and CryptoUtil, and turns the
 * update-control text inside it into the versions and URLs the getters return. A reply reaches
 * HandleServiceConf, which runs ApplyData and then the caller's continuation; for a configuration
 * load that is OnServiceConfApplied, which parses the control and tells the stored listener. The
 * start-up reply and StartLoadServiceConf may come in either order, since each looks for what the
 * other left. Without a parsed control the getters give fallbacks such as 0, -1 or an empty
 * string. Reply callbacks hold a weak lifetime token beside the raw pointer.
 */
#include "update/ServiceManager.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/log/FailureNotice.h"
#include "config/SystemLanguage.h"
#include "core/app/AppConfig.h"
#include "core/events/ClientEventManager.h"
#include "core/crypto/CryptoUtil.h"
#include "core/log/DebugLog.h"
#include "core/log/LogHelper.h"
#include "net/NodeChangeHook.h"
#include "services/account/YQNetwork.h"
#include "platform/engine/PlayerPrefs.h"
#include "update/UpdateUIControl.h"

namespace club {
namespace {

// The holder stands apart from GetInstance so that ResetForTests can empty it; the next
// GetInstance then makes a new object and installs the node-change hook again.
std::unique_ptr<ServiceManager>& Single() {
  static std::unique_ptr<ServiceManager> instance;
  return instance;
}

ServiceManager::Poster& PosterSlot() {
  static ServiceManager::Poster poster;
  return poster;
}

// Takes a port as a JSON integer or as a string of digits and gives nullopt for anything outside 1
// to 65535. The limit of six characters keeps std::stoll far from overflow: "008080" gives 8080,
// while "70000" is parsed and then refused by the range check.
std::optional<std::int32_t> PortOf(const nlohmann::ordered_json& value) {
  std::int64_t port = 0;
  if (value.is_number_integer()) {
    port = value.get<std::int64_t>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    port = std::stoll(text);
  } else {
    return std::nullopt;
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return static_cast<std::int32_t>(port);
}

// Takes a JSON boolean or the words true and false in any letter case, so "True" gives true. A
// number or a string such as "1" gives nullopt, which makes ApplyData keep the current switch.
std::optional<bool> BoolOf(const nlohmann::ordered_json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return std::nullopt;
  std::string text = value.get<std::string>();
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

void WarnField(const char* key) {
  LogHelper::Warning(std::string("server address reply: \"") + key +
                     "\" is missing or malformed; the current value stays");
}

}  // namespace

ServiceManager* ServiceManager::GetInstance() {
  std::unique_ptr<ServiceManager>& instance = Single();
  if (!instance) {
    instance = std::make_unique<ServiceManager>();
    // The network manager's node change asks for fresh addresses through here.
    NodeChangeHook::Install([](NodeChangeHook::Continuation onDone) {
      // Looks the instance up when the node changes instead of capturing it, so the hook holds no
      // pointer to an object that a reset has destroyed.
      ServiceManager::GetInstance()->LoadServerAddr(std::move(onDone));
    });
  }
  return instance.get();
}

std::unique_ptr<ServiceManager> ServiceManager::New() {
  return std::make_unique<ServiceManager>();
}

void ServiceManager::SetPoster(Poster poster) {
  PosterSlot() = std::move(poster);
}

void ServiceManager::ResetForTests() {
  Single().reset();
  // If the hook stayed installed, the next node change would make a new instance through
  // GetInstance.
  NodeChangeHook::Install(nullptr);
}

bool ServiceManager::isUseMobile() {
  return engine::PlayerPrefs::HasKey("QV.UseMobile") && engine::PlayerPrefs::GetInt("QV.UseMobile") == 1;
}

void ServiceManager::isUseMobile(bool value) {
  engine::PlayerPrefs::SetInt("QV.UseMobile", value ? 1 : 0);
  engine::PlayerPrefs::Save();
}

bool ServiceManager::isFirstInstall() {
  return engine::PlayerPrefs::GetInt(FirstInstall, 0) != 1;
}

void ServiceManager::isFirstInstall(bool value) {
  engine::PlayerPrefs::SetInt(FirstInstall, value ? 1 : 0);
}

// Until a version has been stored under the key, the version built into the app counts as the
// local one; LocalResVersion works the same way.
std::int32_t ServiceManager::LocalAppVersion() {
  return engine::PlayerPrefs::GetInt(ClientVersionKey, AppVersion());
}

std::int32_t ServiceManager::LocalResVersion() {
  return engine::PlayerPrefs::GetInt(ResVersionKey, PackResVersion.ToInt());
}

std::string ServiceManager::UpdateControlUrl() {
  return AppConfig::RemoteConfigUrl();
}

std::string ServiceManager::VersionText(std::int32_t v) {
  if (v < 10000000) return "0.0.0.0";
  return LogHelper::Format("{0}.{1}.{2}.{3}", v / 10000000, (v % 10000000) / 100000, (v % 100000) / 1000,
                           v % 1000);
}

// The ServiceKey sent here is also the member name under which ApplyData looks for the
// update-control text in the reply, so the two uses must stay the same.
void ServiceManager::Post(ReplyCallback callback) {
  nlohmann::ordered_json body = {{"game_id", AppConfig::GameId}, {"key", ServiceKey}};
  if (PosterSlot()) {
    PosterSlot()(AppConfig::ServerAddrUrl, body, std::move(callback));
    return;
  }
  YQNetwork::Instance()->PostJson(AppConfig::ServerAddrUrl, body, std::move(callback));
}

void ServiceManager::FirstLoadServerAddr() {
  Post([self = this, alive = Lifetime()](const YQHttpResult& reply) {
    if (alive.lock()) self->OnFirstServerAddr(reply);
  });
}

// The reply is kept even when nobody waits for it yet; StartLoadServiceConf picks it up later. If
// that call came first, its continuation is already set and the reply is handled at once.
void ServiceManager::OnFirstServerAddr(const YQHttpResult& reply) {
  yqDataResult = reply;
  if (m_PendingOnLoaded) HandleServiceConf(reply, m_PendingOnLoaded);
}

// Sends no request itself: it uses the reply kept by OnFirstServerAddr or, when there is none yet,
// leaves m_PendingOnLoaded for that method to run. FirstLoadServerAddr therefore has to be called
// as well, before or after.
void ServiceManager::StartLoadServiceConf(ServiceDelegate onLoaded) {
  m_OnServiceConfLoaded = std::move(onLoaded);
  LogHelper::Warning("start load conf!!!!");
  m_PendingOnLoaded = [this] { OnServiceConfApplied(); };
  if (yqDataResult) {
    // Works on a copy because handling runs outside callbacks, and a new first reply would
    // overwrite yqDataResult while it is being read.
    const YQHttpResult reply = *yqDataResult;
    HandleServiceConf(reply, m_PendingOnLoaded);
  } else {
    LogHelper::Warning("yqDataResult is null!!!!");
  }
}

void ServiceManager::ReloadServiceConf(ServiceDelegate onLoaded) {
  m_OnServiceConfLoaded = std::move(onLoaded);
  LoadServerAddr([this] { OnServiceConfApplied(); });
}

// The token is checked before self is touched, so a continuation that captures the same object, as
// in ReloadServiceConf, does not run after that object is gone.
void ServiceManager::LoadServerAddr(Continuation onDone) {
  Post([self = this, alive = Lifetime(), onDone = std::move(onDone)](const YQHttpResult& reply) {
    if (alive.lock()) self->HandleServiceConf(reply, onDone);
  });
}

void ServiceManager::RetryLoadServerAddr() {
  LoadServerAddr([this] { OnServiceConfApplied(); });
}

// A reply or a box button may come after a script's own instance is gone: it is then dropped.
std::weak_ptr<const bool> ServiceManager::Lifetime() const { return lifetime_; }

// Made for message-box buttons, which can be pressed long after the reply was handled. The retry
// sends a new request and ends in OnServiceConfApplied, so the stored listener still gets its
// answer.
std::function<void()> ServiceManager::RetryWhileAlive() {
  return [self = this, alive = Lifetime()] {
    if (alive.lock()) self->RetryLoadServerAddr();
  };
}

// With an update view the user gets a box whose button retries; without one the failure goes out
// as event 100010 with -22530 and nothing is retried here. Neither way calls the
// service-configuration listener.
void ServiceManager::ShowNoNetwork() {
  if (!UpdateUIControl::HasView()) {
    // In game the update screen is gone: tell the game that the connection failed.
    LogHelper::Error("The server addresses could not be loaded (-22530)");
    if (!TessorEngine::ClientEvents::ClientEventManager::IsReleased()) {
      if (auto* events = TessorEngine::ClientEvents::ClientEventManager::Instance())
        events->PushImmediateEvent(100010, TessorEngine::ClientEvents::ClientEvent::Args{std::any(-22530)});
    }
    return;
  }
  UpdateUIControl::Instance()->SetUpdateState(
      UpdateCtrlState::CC_NotNetwork,
      {MsgBoxKind::E_NoConnect, -22530,
       UpdateAction(RetryWhileAlive()), std::any(), 10013});
}

// Sorts a reply into stopped service, usable data and failure. The continuation runs only after
// usable data has been applied; the other two cases end in a notice to the user or the game.
void ServiceManager::HandleServiceConf(const YQHttpResult& reply, Continuation onDone) {
  if (reply.Code == StopServiceCode) {
    std::string title = "title";
    std::string content = "content";
    const std::string message = reply.Message.value_or("");
    // With exceptions turned off, text that is not JSON gives a discarded value, and the default
    // title and content stay. Each of the two is replaced only when it is a string, so one may be
    // missing.
    const auto notice = nlohmann::ordered_json::parse(message, nullptr, false);
    if (!notice.is_discarded() && notice.is_object()) {
      LogHelper::Warning(message);
      if (const auto it = notice.find("title"); it != notice.end() && it->is_string())
        title = it->get<std::string>();
      if (const auto it = notice.find("content"); it != notice.end() && it->is_string())
        content = it->get<std::string>();
    }
    if (UpdateUIControl::HasView()) {
      UpdateUIControl::Instance()->ShowMsgBoxText(
          title, content, RetryWhileAlive(), 10013);
    }
    if (StopServiceHook) {
      // A script error stays here: the box is up and the reply's task goes on.
      try {
        StopServiceHook(title, content, std::string(SystemLanguage::GetTextByMessageCode(10013).value_or("")));
      } catch (const std::exception& error) {
        LogHelper::Error(std::string("PlayerDataManager.StopService failed: ") + error.what());
      }
    }
    return;
  }
  if (reply.Code == 0 && reply.Data && reply.Data->is_object()) {
    // The data must be applied first: the continuation may load the update control from the text
    // that ApplyData stores.
    ApplyData(*reply.Data);
    if (onDone) onDone();
    return;
  }
  // A transport failure was told by the request itself; the service's own refusal is told here.
  if (reply.Code == 0) {
    FailureNotice::Report("the server-address reply is not usable", "its data cannot be deciphered as a JSON object");
  } else if (reply.Code != YQResult::NetError) {
    FailureNotice::Report("the server-address service refused the request",
                          "code " + std::to_string(reply.Code) + ": " + reply.Message.value_or(""));
  }
  ShowNoNetwork();
}

// Fields are taken one by one, so a malformed port does not stop the host beside it from being
// applied. A field that cannot be used leaves the earlier value in force.
void ServiceManager::ApplyData(const nlohmann::ordered_json& data) {
  DebugLog::Log("server address reply: " + data.dump());
  if (const auto it = data.find("server_addr");
      it != data.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
    AppConfig::SocketHost = it->get<std::string>();
  } else {
    WarnField("server_addr");
  }
  if (const auto it = data.find("server_port"); it != data.end() && PortOf(*it)) {
    AppConfig::SocketPort = *PortOf(*it);
  } else {
    WarnField("server_port");
  }
  if (const auto it = data.find("http_addr");
      it != data.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
    AppConfig::HttpHost = it->get<std::string>();
  } else {
    WarnField("http_addr");
  }
  if (const auto it = data.find("http_port"); it != data.end() && PortOf(*it)) {
    AppConfig::HttpPort = *PortOf(*it);
  } else {
    WarnField("http_port");
  }
  // An absent, null or empty "val" is accepted without a warning and keeps the earlier
  // m_UpdateControlText, which OnServiceConfApplied then loads again.
  if (const auto it = data.find("val"); it != data.end() && it->is_string()) {
    const std::string& val = it->get_ref<const std::string&>();
    if (!val.empty()) {
      // The value is JSON text inside a JSON string and needs a second parse. Only an object with
      // a string under ServiceKey replaces the stored control text.
      const auto parsed = nlohmann::ordered_json::parse(val, nullptr, false);
      const auto member = parsed.is_object() ? parsed.find(ServiceKey) : parsed.end();
      if (parsed.is_object() && member != parsed.end() && member->is_string()) {
        m_UpdateControlText = member->get<std::string>();
      } else {
        WarnField("val");
      }
    }
  } else if (it != data.end() && !it->is_null()) {
    WarnField("val");
  }
  if (const auto it = data.find("encrypt"); it != data.end() && BoolOf(*it)) {
    CryptoUtil::Enabled = *BoolOf(*it);
  } else {
    WarnField("encrypt");
  }
}

// LoadUpdateControl tells the listener about success itself, so only failure is told here and the
// listener hears one code per load.
void ServiceManager::OnServiceConfApplied() {
  // DataPath caches its result; without this it would go on returning the path of the previous
  // control.
  dataPath_.clear();
  if (!LoadUpdateControl(m_UpdateControlText)) NotifyServiceConfLoaded(-22530);
}

// A direct caller learns of failure only from the return value, as the listener is called here
// just for success. Empty text or text containing "[error]" returns before the parse and leaves a
// control loaded earlier in place.
bool ServiceManager::LoadUpdateControl(const std::string& text) {
  if (text.empty() || text.find("[error]") != std::string::npos) {
    DebugLog::LogWarning("load update control is null!!!!!");
    FailureNotice::Report("the service configuration holds no update control",
                          text.empty() ? "its \"val\" names none" : text);
    return false;
  }
  // From here the earlier control is replaced even when the text does not parse; the getters then
  // return their fallbacks.
  m_UpdateControl = Tessor::Common::UpdateControl::Parse(text);
  DebugLog::Log("load UpdateControl success!!!!!");
  if (!m_UpdateControl) {
    FailureNotice::Report("the update control is not usable",
                          "not an update-control XML document (" + std::to_string(text.size()) + " bytes)");
    return false;
  }
  for (const std::string& addr : m_UpdateControl->PlainDataAddrs()) {
    LogHelper::Warning("update control: the content address is not https: " + addr);
  }
  // Stored before the listener is told, so that it finds the new values in PlayerPrefs.
  // AppUpgradeAddr already reads the control parsed above.
  engine::PlayerPrefs::SetString("QV.UpdateCtrlRes", text);
  engine::PlayerPrefs::SetInt("QV.UpdateCtrl", m_UpdateControl->version);
  engine::PlayerPrefs::SetString("QV.AppUpgradeAddr", AppUpgradeAddr());
  engine::PlayerPrefs::Save();
  NotifyServiceConfLoaded(0);
  return true;
}

void ServiceManager::NotifyServiceConfLoaded(std::int32_t code) {
  if (!m_OnServiceConfLoaded) return;
  ServiceDelegate listener = m_OnServiceConfLoaded;
  // Cleared before the call, not after, so that a listener stored by the callback itself survives.
  // After -22530 the listener stays, and a retry that succeeds can still tell it 0.
  if (code == 0) m_OnServiceConfLoaded = nullptr;
  try {
    listener(code);
  } catch (const std::exception& error) {
    LogHelper::Error("ServiceManager: the service configuration callback failed (" + std::to_string(code) +
                     "): " + error.what());
  }
}

std::int32_t ServiceManager::AppForceUpgrade() const {
  if (!m_UpdateControl) return static_cast<std::int32_t>(Tessor::Common::UpdateControl::UpgradeKind::CC_None);
  return static_cast<std::int32_t>(m_UpdateControl->GetUpgradeKind(AppVersion()));
}

std::int32_t ServiceManager::UpdateControlVersion() const {
  return m_UpdateControl ? m_UpdateControl->version : 0;
}

// The version is chosen for the built-in app version, not for the stored LocalAppVersion; -1
// stands for no control.
std::int32_t ServiceManager::ResVersionInt32() const {
  return m_UpdateControl ? m_UpdateControl->GetDataVersion(AppVersion()) : -1;
}

std::string ServiceManager::ResVersionString() const {
  return "V" + VersionText(ResVersionInt32());
}

// A target of -1 means there is no package step from the local resource version; ZipUpgradeVersion
// returns the same -1 in that case and without a control.
bool ServiceManager::IsUpgradeZip() const {
  return m_UpdateControl && m_UpdateControl->GetResTargetVersion(LocalResVersion()) != -1;
}

std::int32_t ServiceManager::ZipUpgradeVersion() const {
  return m_UpdateControl ? m_UpdateControl->GetResTargetVersion(LocalResVersion()) : -1;
}

std::int32_t ServiceManager::GetCdnDataVersion() const {
  return m_UpdateControl ? m_UpdateControl->GetCdnTargetVersion(LocalResVersion()) : -1;
}

std::string ServiceManager::DataPath() {
  if (!m_UpdateControl) return {};
  // Computed once per applied configuration, which works because AppVersion is a compile-time
  // constant. An empty result is not remembered and is asked for again.
  if (dataPath_.empty()) dataPath_ = m_UpdateControl->GetDataPath(AppVersion());
  return dataPath_;
}

std::string ServiceManager::ZipDataFoldPath() const {
  return m_UpdateControl ? m_UpdateControl->GetZipDataFoldPath(LocalAppVersion(), LocalResVersion())
                         : std::string();
}

std::string ServiceManager::ZipDataPath() {
  if (!m_UpdateControl) return {};
  // Worked out at every call, unlike DataPath, because the local versions come from PlayerPrefs
  // and can change while the same control stays loaded. CdnDataPath does likewise.
  zipDataPath_ = m_UpdateControl->GetZipDataPath(LocalAppVersion(), LocalResVersion());
  return zipDataPath_;
}

std::string ServiceManager::ReadmeFilePath() const {
  return m_UpdateControl ? m_UpdateControl->GetReadmeFilePath(LocalAppVersion(), LocalResVersion())
                         : std::string();
}

std::string ServiceManager::CdnDataPath() {
  if (!m_UpdateControl) return {};
  cdnDataPath_ = m_UpdateControl->GetCdnDataPath(LocalAppVersion(), LocalResVersion());
  return cdnDataPath_;
}

std::string ServiceManager::AppUpgradeAddr() {
  return m_UpdateControl ? m_UpdateControl->GetUpgradeAddr() : AppConfig::StoreUrl;
}

}  // namespace club
