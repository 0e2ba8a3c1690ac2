#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "update/OrvaneDLInfo.h"
#include "update/UpdateCtrlState.h"

namespace club {

class LocalResInstaller;
class ZipUpdater;

// The update controller on the scene object "UpdateCon": at every start it waits for the service
// configuration and the update control, runs the first install when needed, checks the app and
// resource versions, runs one package road per offered step and checks that every listed file is
// present; then it reports the end (always -22528) to its listeners. Main thread only.
class UpdateCon : public engine::MonoBehaviour {
 public:
  using UpdateCtrlHandler = std::function<void(UpdateCtrlState state, int code, const UpdateArgs& info)>;

  static constexpr const char* ObjectName = "UpdateCon";
  // Seconds between the silent retries of the service configuration.
  static constexpr float ConfRetryDelay = 1.0f;
  // Re-checks of a missing listed file, 0.1 s apart.
  static constexpr int CheckAllResRetries = 50;

  static UpdateCon* Instance();

  void AddUpdateCtrlListener(UpdateCtrlHandler handler);
  void StartUpdate();
  void DestroySelf();
  bool LoadFileList(const std::string& path);
  bool LoadLocalFileList();
  void ReportUpdateCtrl(UpdateCtrlState state, int code, const UpdateArgs& info);
  // Ends the resource update: the screen shows "Resource update completed." when ok, the code's own
  // text otherwise; the end report carries -22528 either way.
  void UpdateResEnd(bool ok, int code);

  std::shared_ptr<OrvaneDLInfo> localListInfo;
  std::shared_ptr<OrvaneDLInfo> mServerDataListInfo;
  engine::Ref<LocalResInstaller> mInstaller;
  engine::Ref<ZipUpdater> mZipUpdater;
  int mConfRetryCount = 0;
  bool mCheckAllResResult = false;

  // Opens the upgrade address (store or browser); by default it is only logged.
  static inline std::function<void(const std::string&)> OpenUrl;
  // The local file list "filelist.txt" in the bundle folder.
  static std::string LocalFileListPath();
  // What an earlier run left unsettled, before anything reads the content: an install cut short is
  // finished or undone, and the downloaded packages of versions now installed go.
  static void SettleEarlierRun();

 protected:
  void OnDestroy() override;

 private:
  void OnServiceConfLoaded(int code);
  void ReloadServiceConf();
  engine::Task DelayedReload();
  void CheckInstall();
  void CheckAppVersion();
  void OpenAppUpgradeAddr();
  void CheckResVersion();
  void UpdateRes();
  void StartZipResUpdate();
  void StartFileListRequest();
  engine::Task LoadFileListFromServer(std::string address);
  void StartZipUpdate();
  void ZipUpdateResEnd(bool ok, int code);
  // The update's failed end in one line with its reason (the end report carries none).
  static void ReportFailedEnd(int code);
  void End();
  engine::Task CheckRes();
  engine::Task CheckAllRes(std::shared_ptr<OrvaneDLInfo> list);
  void Show(UpdateCtrlState state, UpdateArgs args);
  static void QuitApp();

  std::vector<UpdateCtrlHandler> m_OnUpdateCtrl;
  // The local resource version when the running package step started (the step guard).
  std::int32_t stepFromVersion_ = -1;
};

}  // namespace club
