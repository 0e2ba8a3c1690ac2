#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/account/YQHttpResult.h"
#include "platform/bridge/Callback.h"
#include "update/UpdateControl.h"
#include "update/VersionInfo.h"

namespace club {

// Where the servers are and which content the app should have: one server-address request at
// start-up, its reply applied (socket and HTTP addresses and ports, the packet-cipher switch, the
// update-control text), and the version numbers and content URLs the update and the scripts ask
// for. One instance, made on first use, never destroyed. Main thread only.
class ServiceManager {
 public:
  // Told the result code of the service configuration (0 or -22530). A delegate type, so that
  // scripts can pass one and read the stored one back.
  struct ServiceDelegate : bridge::Callback<void(std::int32_t code)> {
    using Callback::Callback;
  };
  using Continuation = std::function<void()>;
  using ReplyCallback = std::function<void(const YQHttpResult&)>;
  // Posts the server-address request; by default through YQNetwork.
  using Poster =
      std::function<void(const std::string& url, const nlohmann::ordered_json& body, ReplyCallback)>;

  static constexpr const char* ServiceKey = "bod_ndefz_diluno";
  static constexpr const char* FirstInstall = "QV.FirstInstall";
  static constexpr const char* ClientVersionKey = "ClientVersionKey";
  static constexpr const char* ResVersionKey = "ResVersionKey";
  static constexpr const char* CdnVersionKey = "CdnVersionKey";
  static constexpr VersionInfo PackResVersion{1, 14, 0};
  static constexpr std::int32_t AppVersion() { return PackResVersion.ToShort(); }
  static constexpr bool StartUpdate = true;
  static constexpr bool HasInstallState = true;
  static constexpr bool HasUpdateAppState = true;
  // Code -9999: the service is stopped.
  static constexpr std::int32_t StopServiceCode = -9999;

  static ServiceManager* GetInstance();
  // A fresh instance (script use); the single instance is GetInstance's.
  static std::unique_ptr<ServiceManager> New();

  static bool isUseMobile();
  static void isUseMobile(bool value);
  static bool isFirstInstall();
  static void isFirstInstall(bool value);
  static std::int32_t LocalAppVersion();
  static std::int32_t LocalResVersion();
  static std::string UpdateControlUrl();
  // "A.B.C.D" of a resource version number; "0.0.0.0" below 10000000.
  static std::string VersionText(std::int32_t version);

  // The script side of the stop-service notice ("PlayerDataManager.StopService" with the title, the
  // content and the button text); the start-up installs it.
  using StopServiceHandler = std::function<void(const std::string&, const std::string&, const std::string&)>;
  static inline StopServiceHandler StopServiceHook;

  ServiceDelegate m_OnServiceConfLoaded;
  std::optional<YQHttpResult> yqDataResult;

  void FirstLoadServerAddr();
  void OnFirstServerAddr(const YQHttpResult& reply);
  void StartLoadServiceConf(ServiceDelegate onLoaded);
  // A fresh request whose reply is applied and then loads the update control, telling `onLoaded`
  // (the update's retries: a kept reply would only fail again).
  void ReloadServiceConf(ServiceDelegate onLoaded);
  void LoadServerAddr(Continuation onDone);
  void RetryLoadServerAddr();
  void HandleServiceConf(const YQHttpResult& reply, Continuation onDone);
  bool LoadUpdateControl(const std::string& text);

  std::int32_t AppForceUpgrade() const;
  std::int32_t UpdateControlVersion() const;
  std::int32_t ResVersionInt32() const;
  std::string ResVersionString() const;
  bool IsUpgradeZip() const;
  std::int32_t ZipUpgradeVersion() const;
  std::int32_t GetCdnDataVersion() const;
  std::string DataPath();
  std::string ZipDataFoldPath() const;
  std::string ZipDataPath();
  std::string ReadmeFilePath() const;
  std::string CdnDataPath();
  std::string AppUpgradeAddr();

  const std::optional<Tessor::Common::UpdateControl>& Control() const { return m_UpdateControl; }
  const std::string& UpdateControlText() const { return m_UpdateControlText; }

  // Replaces how the request is posted (tests); none restores YQNetwork.
  static void SetPoster(Poster poster);
  // Forgets the single instance (tests).
  static void ResetForTests();

  ServiceManager() = default;
  // Replies and box buttons hold the asking object; a copy would answer for the wrong one.
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

 private:
  void OnServiceConfApplied();
  // Calls the stored callback (a copy: it may replace itself; dropped after 0); its failure is
  // logged here, where a reply is being handled.
  void NotifyServiceConfLoaded(std::int32_t code);
  void Post(ReplyCallback callback);
  void ApplyData(const nlohmann::ordered_json& data);
  void ShowNoNetwork();
  std::weak_ptr<const bool> Lifetime() const;
  std::function<void()> RetryWhileAlive();

  Continuation m_PendingOnLoaded;
  std::string m_UpdateControlText;
  std::optional<Tessor::Common::UpdateControl> m_UpdateControl;
  std::string dataPath_;
  std::string zipDataPath_;
  std::string cdnDataPath_;
  std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace club
