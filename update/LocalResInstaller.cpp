#include "update/LocalResInstaller.h"

#include <filesystem>
#include <fmt/format.h>

#include "assets/ResourcePaths.h"
#include "assets/ResourcesSetting.h"
#include "core/LogHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/AndroidNativeToolsBridge.h"
#include "services/UnityPluginTools.h"
#include "services/bi/BIHelper.h"
#include "update/ServiceManager.h"
#include "update/UpdateCon.h"
#include "update/UpdateUIControl.h"

namespace club {

namespace fs = std::filesystem;

void LocalResInstaller::StartInstall() {
  if (Outcome) {
    Outcome(*this);
    return;
  }
  StartCoroutine(CopyLocalRes());
}

bool LocalResInstaller::HasEnoughSpace() {
  return com::Tarvos::plugin::tools::UnityPluginTools::FreeDiskSize() > 499;
}

int LocalResInstaller::GetArchiveFileCount(const std::string& archivePath) {
  return ArchiveExtraction::CountFiles(archivePath);
}

void LocalResInstaller::InstallComplete() {
  engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, ServiceManager::AppVersion());
  engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, ServiceManager::PackResVersion.ToInt());
  engine::PlayerPrefs::Save();
  std::function<void()> done = std::move(OnInstallComplete);
  OnInstallComplete = nullptr;
  if (done) done();
}

void LocalResInstaller::Fail(const std::string& why) {
  LogHelper::Error("first install failed: " + why);
  // No version key is stored, so the next start installs again; the button tries at once.
  UpdateUIControl::Instance()->ShowMsgBoxSingle(
      {MsgBoxKind::E_Error, FailedInstall, UpdateAction([this] { StartInstall(); })});
}

engine::Task LocalResInstaller::CopyLocalRes() {
  UpdateUIControl* ui = UpdateUIControl::Instance();
  ui->SetUpdateState(UpdateCtrlState::CC_CopyLocalRes, {UpdateTextCodes::Start});
  if (!HasEnoughSpace()) {
    ui->ShowMsgBoxSingle({MsgBoxKind::E_Error, NoSpace, UpdateAction([] { engine::Application::Quit(); })});
    co_return;
  }
  const std::string archive = ResourcePaths::PersistentArchivePath();
  const std::string folder = ResourcePaths::PersistentBundleDir();
  try {
    AndroidNativeToolsBridge::Instance().CopyAndDecryptFile(ResourcesSetting::PlatformFolder(), archive);
    fs::create_directories(folder);
  } catch (const std::exception& error) {
    Fail(std::string("copy: ") + error.what());
    co_return;
  }
  int count = GetArchiveFileCount(archive);
  for (int i = 0; i < CountRepeats && count <= 1; ++i) count = GetArchiveFileCount(archive);
  if (count <= 0) {
    LogHelper::Warning("unzip count less!!!!");
    Fail("the archive lists no file");
    co_return;
  }
  ui->ShowTextByCode({UpdateTextCodes::Unzip});
  ui->SetUpdateState(UpdateCtrlState::CC_UnzipFile, {fmt::format("{0}:{1}", 0, count)});
  co_await engine::NextFrame{};

  extraction_ = std::make_unique<ArchiveExtraction>();
  extraction_->Start(archive, folder);
  co_await engine::NextFrame{};
  while (true) {
    ui->SetUpdateState(UpdateCtrlState::CC_UnzipFile,
                       {fmt::format(" {0}:{1}", extraction_->ExtractedFiles(), count)});
    if (extraction_->IsDone()) break;
    co_await engine::NextFrame{};
  }
  std::error_code ignored;
  fs::remove(archive, ignored);
  if (!extraction_->Succeeded()) {
    LogHelper::Error(fmt::format("!!!lzres != 1:{0} {1}", extraction_->Result(), extraction_->ErrorText()));
    Fail("unpacking");
    co_return;
  }
  BIHelper::LogLoginProcess("resource_copy");
  const std::string list = UpdateCon::LocalFileListPath();
  try {
    AndroidNativeToolsBridge::Instance().DecryptAndWriteFile(folder + ResourcesSetting::EncryptedFileListName,
                                                             list);
  } catch (const std::exception& error) {
    Fail(std::string("file list: ") + error.what());
    co_return;
  }
  // The Java side writes synchronously: the list is there now or never.
  if (!fs::exists(list) || !UpdateCon::Instance()->LoadFileList(list)) {
    Fail("the file list cannot be read");
    co_return;
  }
  InstallComplete();
}

void LocalResInstaller::OnDestroy() {
  OnInstallComplete = nullptr;
  extraction_.reset();
}

}  // namespace club
