/*
 * Drives the start-up update as a chain of callbacks and coroutines, in which each stage starts
 * the next one when it succeeds. StartUpdate settles the previous run and loads the service
 * configuration; then come the first install, the app version check and CheckResVersion.
 * CheckResVersion is the hub: while the local resource version is behind, it starts one package
 * step, and a successful step returns to it. Once the version is reached, the listed files are
 * checked on disk. Success and failure both leave through End, so listeners learn only that the
 * update is over, while a dialog leaves the chain waiting for the player's choice.
 */
#include "update/UpdateCon.h"

#include "update/PackageFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "config/SystemLanguage.h"
#include "core/log/FailureNotice.h"
#include "core/log/LogHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RegularFile.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/WebAssetRequests.h"
#include "services/bi/BIHelper.h"
#include "update/LocalResInstaller.h"
#include "update/PackageFiles.h"
#include "update/ServiceManager.h"
#include "update/StagedInstall.h"
#include "update/UpdateUIControl.h"
#include "update/ZipUpdater.h"

namespace club {
namespace {

engine::Ref<UpdateCon> instance;

// A callback that runs only while the controller lives (a late reply after DestroySelf is dropped).
template <class... Args, class F>
std::function<void(Args...)> While(UpdateCon* self, F member) {
  // The callback holds a Ref instead of the raw pointer and looks the object up at call time.
  // Capturing self directly would leave a dangling pointer in any request that outlives the
  // controller.
  engine::Ref<UpdateCon> ref(self);
  return [ref, member](Args... args) {
    if (UpdateCon* live = ref.Get()) (live->*member)(args...);
  };
}

// Uses the error_code overload, so a path that cannot be queried counts as absent instead of
// throwing. A folder of the same name is also reported as absent.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Creates the scene object on first use. OnDestroy empties the reference, so a call after that
// builds a fresh controller with no listeners and a retry count of zero.
UpdateCon* UpdateCon::Instance() {
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    instance = object->AddComponent<UpdateCon>();
  }
  return instance.Get();
}

// The name is appended without a separator, so PersistentBundleDir has to end with one.
// CheckAllRes relies on the same rule when it joins the folder and DataPath.
std::string UpdateCon::LocalFileListPath() {
  return ResourcePaths::PersistentBundleDir() + "filelist.txt";
}

void UpdateCon::AddUpdateCtrlListener(UpdateCtrlHandler handler) {
  if (handler) m_OnUpdateCtrl.push_back(std::move(handler));
}

void UpdateCon::ReportUpdateCtrl(UpdateCtrlState state, int code, const UpdateArgs& info) {
  // Iterates over a copy, because a listener may add another listener or destroy the controller,
  // and either would change m_OnUpdateCtrl in the middle of the loop. A listener added during a
  // report is first called at the next one.
  const std::vector<UpdateCtrlHandler> listeners = m_OnUpdateCtrl;
  for (const UpdateCtrlHandler& listener : listeners) listener(state, code, info);
}

void UpdateCon::DestroySelf() {
  engine::Destroy(GetGameObject());
}

void UpdateCon::OnDestroy() {
  m_OnUpdateCtrl.clear();
  mServerDataListInfo.reset();
  mInstaller.Reset();
  mZipUpdater.Reset();
  // Clears the shared reference only when it still points to this object, so the end of one
  // controller cannot drop a newer one.
  if (instance.Get() == this) instance.Reset();
}

// Sends the state to the screen only. Listeners hear nothing from here: they are reached through
// ReportUpdateCtrl, which this class calls when a package step starts and when the update ends.
void UpdateCon::Show(UpdateCtrlState state, UpdateArgs args) {
  UpdateUIControl::Instance()->SetUpdateState(state, args);
}

void UpdateCon::QuitApp() {
  engine::Application::Quit();
}

// Recovery must come first: finishing an interrupted commit stores its version keys, and the
// package clean-up below reads LocalResVersion to decide what is already installed. In the reverse
// order it would judge by the old version.
void UpdateCon::SettleEarlierRun() {
  const std::string recovered = StagedInstall::RecoverBundleFolder();
  if (!recovered.empty()) LogHelper::Warning("content install: " + recovered);
  // The version keys are stored before the package is removed, so a kill in between leaves it.
  const int removed = PackageFiles::RemoveInstalledPackages(ZipUpdater::PackageFolder(), ResourcesSetting::PlatformFolder(),
                                                           ServiceManager::LocalResVersion());
  if (removed > 0) LogHelper::Log("removed " + std::to_string(removed) + " downloaded packages of installed content");
}

void UpdateCon::StartUpdate() {
  SettleEarlierRun();
  std::error_code error;
  // A failure here is logged and the update goes on; the error_code overload keeps it from
  // throwing.
  std::filesystem::create_directories(ResourcePaths::PersistentBundleDir(), error);
  if (error) LogHelper::Log("CreateDirectory : " + error.message());
  Show(UpdateCtrlState::CC_LoadSrvList, {10001});
  ServiceManager::GetInstance()->StartLoadServiceConf(
      While<std::int32_t>(this, &UpdateCon::OnServiceConfLoaded));
}

// Handles the reply to the first load and to each reload. Failures that find the counter at 0 to 4
// are retried silently after ConfRetryDelay, so five retries run about a second apart and the
// sixth failure in a row opens a dialog. Only success resets the counter, so a failed reload
// chosen from the dialog brings the dialog straight back.
void UpdateCon::OnServiceConfLoaded(int code) {
  if (code == 0) {
    BIHelper::LogLoginProcess("hotfix_xml");
    mConfRetryCount = 0;
    Show(UpdateCtrlState::CC_LoadConfEnd, {10002});
    CheckInstall();
    return;
  }
  if (mConfRetryCount <= 4) {
    ++mConfRetryCount;
    StartCoroutine(DelayedReload());
    return;
  }
  const UpdateAction reload = While<>(this, &UpdateCon::ReloadServiceConf);
  if (code == UpdateCodes::NoService) {
    // The empty std::any fills the place of the second action, so this dialog offers the reload
    // alone, whereas the one below also offers to quit.
    Show(UpdateCtrlState::CC_NotNetwork, {MsgBoxKind::E_NoConnect, code, reload, std::any(), 10013});
  } else {
    Show(UpdateCtrlState::CC_LoadConf,
         {MsgBoxKind::E_Error, code, reload, UpdateAction(&UpdateCon::QuitApp)});
  }
}

engine::Task UpdateCon::DelayedReload() {
  co_await engine::WaitForSeconds{ConfRetryDelay};
  ReloadServiceConf();
}

void UpdateCon::ReloadServiceConf() {
  ServiceManager::GetInstance()->ReloadServiceConf(
      While<std::int32_t>(this, &UpdateCon::OnServiceConfLoaded));
}

// Skips the install only when both the file list exists and the stored version has caught up with
// the app. With an app version of 12, a stored 12 or 13 passes and an 11 installs again, as does a
// missing key, which reads as 0. The list is tested too because the stored key can outlive a
// deleted bundle folder.
void UpdateCon::CheckInstall() {
  Show(UpdateCtrlState::CC_CheckRes, {10003});
  const std::int32_t local = engine::PlayerPrefs::GetInt(ServiceManager::ClientVersionKey, 0);
  LogHelper::Log(
      LogHelper::Format("local version = {0} AppVersion = {1}", local, ServiceManager::AppVersion()));
  if (FileExists(LocalFileListPath()) && local >= ServiceManager::AppVersion()) {
    CheckAppVersion();
    return;
  }
  Show(UpdateCtrlState::CC_Install, {10004});
  if (!mInstaller) mInstaller = GetGameObject()->AddComponent<LocalResInstaller>();
  // The callback is set before StartInstall, so even an install that completes inside that call
  // finds it. The component is kept and reused, which is why the callback is assigned on each
  // pass.
  mInstaller->OnInstallComplete = While<>(this, &UpdateCon::CheckAppVersion);
  mInstaller->StartInstall();
}

void UpdateCon::CheckAppVersion() {
  Show(UpdateCtrlState::CC_CheckRes, {10005});
  const UpdateAction open = While<>(this, &UpdateCon::OpenAppUpgradeAddr);
  // Case 1 passes CheckResVersion as a second action, so the player can decline and continue. Case
  // 2 passes only the upgrade action and nothing here continues the chain. Other values go on
  // without a dialog.
  switch (ServiceManager::GetInstance()->AppForceUpgrade()) {
    case 1:
      LogHelper::Log(
          " Prompt that the version number is too low, please update the application, recommend updating;");
      Show(UpdateCtrlState::CC_CanUpgrade,
           {MsgBoxKind::E_Update, -22526, open, While<>(this, &UpdateCon::CheckResVersion)});
      break;
    case 2:
      LogHelper::Log(
          "Prompt that the version number is too low, please update the application, force update; ");
      Show(UpdateCtrlState::CC_ForceUpgrade, {MsgBoxKind::E_Update, -22525, open});
      break;
    default:
      CheckResVersion();
      break;
  }
}

void UpdateCon::OpenAppUpgradeAddr() {
  const std::string url = ServiceManager::GetInstance()->AppUpgradeAddr();
  if (OpenUrl) {
    OpenUrl(url);
  } else {
    LogHelper::Log("open the upgrade address " + url);
  }
}

// Runs once per step as well as at the start. With a local version of 3, an offered 5 and steps 3
// to 4 and 4 to 5, it starts the first package, is called again at 4 for the second, and at 5 goes
// on to the file check.
void UpdateCon::CheckResVersion() {
  Show(UpdateCtrlState::CC_CheckRes, {10006});
  LogHelper::Log("Start CheckResVersion");
  if (ServiceManager::LocalResVersion() < ServiceManager::GetInstance()->ResVersionInt32()) {
    UpdateRes();
    return;
  }
  if (mZipUpdater) mZipUpdater->mUpdateCheck = nullptr;
  ServiceManager::isUseMobile(false);
  StartCoroutine(CheckRes());
}

// Reached from CheckResVersion when the version is behind, and from CheckRes when a listed file is
// missing. Either way a package is fetched only if it leads above the local version: with local 5,
// a step to 6 runs while a step to 5 ends the update with NoPackage.
void UpdateCon::UpdateRes() {
  Show(UpdateCtrlState::CC_CheckRes, {10007});
  ServiceManager* service = ServiceManager::GetInstance();
  const std::int32_t local = ServiceManager::LocalResVersion();
  if (service->IsUpgradeZip() && service->ZipUpgradeVersion() > local) {
    StartZipResUpdate();
    return;
  }
  // A step that does not raise the version would bring the road back here for ever.
  if (service->IsUpgradeZip()) {
    LogHelper::Error(LogHelper::Format("update control step from {0} to {1} does not advance; no package",
                                       local, service->ZipUpgradeVersion()));
  }
  LogHelper::Log(LogHelper::Format("config error, dont update to {0}", service->ResVersionInt32()));
  UpdateResEnd(false, UpdateCodes::NoPackage);
}

void UpdateCon::StartZipResUpdate() {
  // Recorded before anything is downloaded, because ZipUpdateResEnd compares the version after the
  // step with this value to tell whether the step had any effect.
  stepFromVersion_ = ServiceManager::LocalResVersion();
  ReportUpdateCtrl(
      UpdateCtrlState::CC_UpdateRes, UpdateCodes::UpdateResAnnounce,
      {While<>(this, &UpdateCon::OpenAppUpgradeAddr), While<>(this, &UpdateCon::CheckResVersion)});
  StartFileListRequest();
}

void UpdateCon::StartFileListRequest() {
  StartCoroutine(
      LoadFileListFromServer(ServiceManager::GetInstance()->ZipDataFoldPath() + "/filelist.bundle"));
}

// Takes the address by value: the coroutine is suspended during the request and outlives the
// temporary string its caller built. Success leads to StartZipUpdate, a bad bundle or list ends
// the update, and a failed request waits for the player to retry.
engine::Task UpdateCon::LoadFileListFromServer(std::string address) {
  auto request = engine::WebRequestAssetBundle::GetAssetBundle(address);
  request->SetTimeout(3);
  request->SendWebRequest();
  co_await request;
  if (request->GetResult() != engine::WebResult::Success) {
    LogHelper::Log(LogHelper::Format("filelist.ab error!----{0}", request->GetError()));
    FailureNotice::Report("the server file list " + address + " cannot be fetched",
                          request->GetResult() == engine::WebResult::HttpError
                              ? "HTTP status " + std::to_string(request->GetResponseCode())
                              : request->GetError());
    // Disposed only after the error text and the response code have been read from it. A retry
    // starts a new coroutine with a new request.
    request->Dispose();
    const UpdateAction retry = While<>(this, &UpdateCon::StartFileListRequest);
    // Tells a server problem from a missing connection: with a network present the dialog offers
    // retry or quit, without one it offers retry only. No end is reported in either case, since
    // the chain is still waiting.
    if (engine::Application::GetInternetReachability() != engine::NetworkReachability::NotReachable) {
      Show(UpdateCtrlState::CC_NotNetwork,
           {MsgBoxKind::E_Error, UpdateCodes::NoPackage, retry, UpdateAction(&UpdateCon::QuitApp)});
    } else {
      Show(UpdateCtrlState::CC_NotNetwork,
           {MsgBoxKind::E_NoConnect, UpdateCodes::NoService, retry, std::any(), 10013});
    }
    co_return;
  }
  engine::AssetBundle* bundle = engine::DownloadHandlerAssetBundle::GetContent(*request);
  if (bundle == nullptr) {
    request->Dispose();
    LogHelper::Log("filelist.ab GetContent error!!!!");
    UpdateResEnd(false, UpdateCodes::NoBundle);
    co_return;
  }
  engine::TextAsset* asset = bundle->LoadAsset<engine::TextAsset>("FileList");
  if (asset == nullptr) {
    bundle->Unload(true);
    request->Dispose();
    LogHelper::Log("LoadFileListFromServer config == null UpdateFailed");
    UpdateResEnd(false, UpdateCodes::BadFileList);
    co_return;
  }
  const std::string text(asset->GetText());
  // Dropped before parsing, so a list that does not parse leaves no list behind instead of that of
  // the previous step.
  mServerDataListInfo.reset();
  std::string error;
  std::shared_ptr<OrvaneDLInfo> list = OrvaneDLInfo::FromJson(text, &error);
  // From here on only the parsed list is used. The text was copied out of the asset beforehand, so
  // unloading the bundle and disposing of the request cannot affect it.
  bundle->Unload(true);
  request->Dispose();
  if (!list) {
    LogHelper::Log("mServerDataListInfo ===== null" + error);
    UpdateResEnd(false, UpdateCodes::BadFileList);
    co_return;
  }
  mServerDataListInfo = std::move(list);
  StartZipUpdate();
}

void UpdateCon::StartZipUpdate() {
  if (!mZipUpdater) mZipUpdater = GetGameObject()->AddComponent<ZipUpdater>();
  mZipUpdater->StartUpdate(While<bool, int>(this, &UpdateCon::ZipUpdateResEnd));
}

// Success returns to CheckResVersion, which either starts the next step or moves on to the file
// check. A success that left the version where it was, say 5 before and 5 after, is turned into a
// failure first.
void UpdateCon::ZipUpdateResEnd(bool ok, int code) {
  if (ok && ServiceManager::LocalResVersion() <= stepFromVersion_) {
    // The package road must have raised the local version; another round would repeat the step.
    LogHelper::Error(
        LogHelper::Format("the package road reported success but the resource version is still {0}",
                          ServiceManager::LocalResVersion()));
    ok = false;
    code = UpdateCodes::NoPackage;
  }
  if (ok) {
    CheckResVersion();
    return;
  }
  // The road failed: the screen says so instead of the completion line (a package that cannot be
  // unpacked shows the bad-file text; the next start fetches it again).
  Show(UpdateCtrlState::CC_UpdateEnd, {code == ZipUpdater::UnpackFailed ? ZipUpdater::BadPackage : code});
  LogHelper::Error(LogHelper::Format("ZipUpdateResEnd {0} {1}", "False", code));
  ReportFailedEnd(code);
  End();
}

void UpdateCon::UpdateResEnd(bool ok, int code) {
  // A failure shows its own text: the completion line would tell the player the update went through.
  Show(UpdateCtrlState::CC_UpdateEnd, {ok ? UpdateTextCodes::UpdateEnd : code});
  const std::string line = LogHelper::Format("UpdateResEnd {0} {1}", ok ? "True" : "False", code);
  // The end report always carries -22528: the real outcome is only in this line.
  if (ok) {
    LogHelper::Log(line);
  } else {
    LogHelper::Error(line);
    ReportFailedEnd(code);
  }
  End();
}

void UpdateCon::ReportFailedEnd(int code) {
  FailureNotice::Report("the content update ended without updating",
                        "code " + std::to_string(code) + " (" +
                            std::string(SystemLanguage::GetTextByUpdateCode(code).value_or("")) +
                            "); the game starts with the content it has");
}

void UpdateCon::End() {
  ReportUpdateCtrl(UpdateCtrlState::CC_UpdateEnd, UpdateCodes::UpdateEnd, {});
}

// A Task hands back no value here, so CheckAllRes leaves its result in mCheckAllResResult, which
// is cleared before the wait. A failed check goes to UpdateRes, which can repair the content only
// if a newer package is offered.
engine::Task UpdateCon::CheckRes() {
  Show(UpdateCtrlState::CC_CheckRes, {UpdateCodes::CheckRes});
  LoadLocalFileList();
  mCheckAllResResult = false;
  co_await CheckAllRes(localListInfo);
  if (mCheckAllResResult) {
    BIHelper::LogLoginProcess("hotfix_check");
    End();
  } else {
    UpdateRes();
  }
}

engine::Task UpdateCon::CheckAllRes(std::shared_ptr<OrvaneDLInfo> list) {
  if (!list) {
    LogHelper::Log("CheckAllRes localListInfo == null!!!");
    mCheckAllResResult = false;
    co_return;
  }
  const std::string root = ResourcePaths::PersistentBundleDir();
  // The loop can be suspended for seconds, so it walks its own copy of the entry list.
  const OrvaneDataList entries = list->FileList;
  for (const auto& entry : entries) {
    // Null entries and those marked StreamFile are not looked for in the bundle folder.
    if (!entry || entry->StreamFile) continue;
    const std::string path = root + entry->DataPath;
    if (FileExists(path)) continue;
    LogHelper::Log(path + "----no file!!!!");
    bool found = false;
    // A missing file gets 50 looks 0.1 s apart, about five seconds, and the check resumes as soon
    // as it appears. The first file still absent after that fails the whole check, so later
    // entries are not waited for.
    for (int check = 0; check < CheckAllResRetries && !found; ++check) {
      co_await engine::WaitForSeconds{0.1f};
      found = FileExists(path);
    }
    if (!found) {
      mCheckAllResResult = false;
      co_return;
    }
  }
  mCheckAllResResult = true;
}

bool UpdateCon::LoadLocalFileList() {
  const std::string path = LocalFileListPath();
  if (!FileExists(path)) {
    LogHelper::Warning(LogHelper::Format("not find {0}", path));
    return false;
  }
  return LoadFileList(path);
}

// Replaces localListInfo only after a successful parse; each failure returns false and keeps the
// list loaded earlier, or none.
bool UpdateCon::LoadFileList(const std::string& path) {
  if (std::string why; !engine::RegularFile::Check(path, &why)) {
    LogHelper::Warning("LoadFileList: cannot open " + path + ": it " + why);
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    LogHelper::Warning("LoadFileList: cannot open " + path);
    return false;
  }
  std::ostringstream text;
  // An empty file inserts no characters and sets the fail bit of the text stream, which is
  // harmless: body is then empty and the parser decides.
  text << file.rdbuf();
  const std::string body = text.str();
  std::string error;
  std::shared_ptr<OrvaneDLInfo> list = OrvaneDLInfo::FromJson(body, &error);
  if (!list) {
    LogHelper::Log("reader.ReadToEnd().Len = " + std::to_string(body.size()) + " " + body + " " + error);
    return false;
  }
  localListInfo = std::move(list);
  return true;
}

}  // namespace club
