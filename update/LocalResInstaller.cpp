/*
 * Installs the content shipped with the app: it copies the archive out, unpacks it into a staging
 * folder, checks it, prepares the file list and only then commits it over the installed content.
 * CopyLocalRes drives this as a coroutine that polls the extraction once a frame, so the interface
 * can show progress. After the free-space check, errors go through Fail, which drops the staged
 * content and offers another try. Success ends in InstallComplete, which stores the version keys
 * and calls the owner's callback.
 */
#include "update/LocalResInstaller.h"

#include <filesystem>
#include <stdexcept>
#include <fmt/format.h>

#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/log/FailureNotice.h"
#include "core/log/LogHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "core/native/UnityPluginTools.h"
#include "services/bi/BIHelper.h"
#include "update/ServiceManager.h"
#include "update/UpdateCon.h"
#include "update/UpdateUIControl.h"

namespace club {

namespace fs = std::filesystem;

void LocalResInstaller::StartInstall() {
  // When Outcome is set it replaces the whole install, including tries started from the error box,
  // which come through here too.
  if (Outcome) {
    Outcome(*this);
    return;
  }
  StartCoroutine(CopyLocalRes());
}

bool LocalResInstaller::HasEnoughSpace() {
  // The limit is exclusive: a reported value of 499 fails and 500 passes.
  return com::Tarvos::plugin::tools::UnityPluginTools::FreeDiskSize() > 499;
}

int LocalResInstaller::GetArchiveFileCount(const std::string& archivePath) {
  return ArchiveExtraction::CountFiles(archivePath);
}

void LocalResInstaller::InstallComplete() {
  engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, ServiceManager::AppVersion());
  engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, ServiceManager::PackResVersion.ToInt());
  engine::PlayerPrefs::Save();
  // Moved out and cleared before the call, so the callback runs at most once and may set a new
  // one. Nothing in this object is touched after it returns.
  std::function<void()> done = std::move(OnInstallComplete);
  OnInstallComplete = nullptr;
  if (done) done();
}

void LocalResInstaller::Fail(const std::string& why) {
  LogHelper::Error("first install failed, the installed content is kept: " + why);
  FailureNotice::Report("the first install failed", why);
  // The pointer is null when the failure came before unpacking or from StartUnzip itself; then
  // there is nothing to discard.
  if (staging_) staging_->Discard();
  staging_.reset();
  // No version key is stored, so the next start installs again; the button tries at once, while the
  // installer lives (the box may outlast it).
  engine::Ref<LocalResInstaller> self(this);
  UpdateUIControl::Instance()->ShowMsgBoxSingle({MsgBoxKind::E_Error, FailedInstall, UpdateAction([self] {
                                                   if (LocalResInstaller* live = self.Get()) live->StartInstall();
                                                 })});
}

bool LocalResInstaller::StartUnzip(const std::string& archive, std::string& error) {
  try {
    staging_ = std::make_unique<StagedInstall>(StagedInstall::ForBundleFolder());
    // A false return is turned into an exception so that both kinds of failure share the clean-up
    // below.
    if (!staging_->Begin(error)) throw std::runtime_error(error);
    extraction_ = std::make_unique<ArchiveExtraction>();
    extraction_->Start(archive, staging_->Incoming());
    return true;
  } catch (const std::exception& failure) {
    error = failure.what();
    // The staging folder is left alone: it may hold the journal of an earlier install.
    extraction_.reset();
    // The caller goes on to Fail, which discards whatever staging_ still points to; clearing it
    // here is what keeps that folder untouched.
    staging_.reset();
    return false;
  }
}

engine::Task LocalResInstaller::CopyLocalRes() {
  UpdateUIControl* ui = UpdateUIControl::Instance();
  ui->SetUpdateState(UpdateCtrlState::CC_CopyLocalRes, {UpdateTextCodes::Start});
  if (!HasEnoughSpace()) {
    ui->ShowMsgBoxSingle({MsgBoxKind::E_Error, NoSpace, UpdateAction([] { engine::Application::Quit(); })});
    co_return;
  }
  const std::string archive = ResourcePaths::PersistentArchivePath();
  try {
    AndroidNativeToolsBridge::Instance().CopyAndDecryptFile(ResourcesSetting::PlatformFolder(), archive);
    fs::create_directories(ResourcePaths::PersistentBundleDir());
  } catch (const std::exception& error) {
    Fail(std::string("copy: ") + error.what());
    co_return;
  }
  int count = GetArchiveFileCount(archive);
  // A count of 0 or 1 is doubted and taken again, up to CountRepeats times. If it stays at 1 the
  // install still goes ahead; only 0 or less fails.
  for (int i = 0; i < CountRepeats && count <= 1; ++i) count = GetArchiveFileCount(archive);
  if (count <= 0) {
    LogHelper::Warning("unzip count less!!!!");
    Fail("the archive lists no file");
    co_return;
  }
  ui->ShowTextByCode({UpdateTextCodes::Unzip});
  ui->SetUpdateState(UpdateCtrlState::CC_UnzipFile, {fmt::format("{0}:{1}", 0, count)});
  co_await engine::NextFrame{};

  // The archive is unpacked into the staging folder and checked there; only then does it replace
  // the installed content, together with the file list and the version keys.
  std::string error;
  if (!StartUnzip(archive, error)) {
    Fail("unpacking cannot start: " + error);
    co_return;
  }
  co_await engine::NextFrame{};
  while (true) {
    // Shown before the done check, so the final count is displayed too: 37 of 120 files gives "
    // 37:120".
    ui->SetUpdateState(UpdateCtrlState::CC_UnzipFile,
                       {fmt::format(" {0}:{1}", extraction_->ExtractedFiles(), count)});
    if (extraction_->IsDone()) break;
    co_await engine::NextFrame{};
  }
  // The check runs only after a successful extraction. It fills error itself, while a failed
  // extraction supplies its own text below.
  const bool whole = extraction_->Succeeded() && staging_->CheckAgainst(archive, error);
  if (!extraction_->Succeeded()) {
    error = extraction_->ErrorText();
    LogHelper::Error(fmt::format("!!!lzres != 1:{0} {1}", extraction_->Result(), error));
  }
  std::error_code ignored;
  // Must come after CheckAgainst, which needs the archive. It is removed on failure as well, since
  // another try copies it afresh.
  fs::remove(archive, ignored);
  if (!whole) {
    Fail("unpacking: " + error);
    co_return;
  }
  BIHelper::LogLoginProcess("resource_copy");
  // Written inside the staging folder, so the readable list is committed together with the files
  // it belongs to.
  const fs::path list = staging_->Incoming() / "filelist.txt";
  try {
    AndroidNativeToolsBridge::Instance().DecryptAndWriteFile(
        (staging_->Incoming() / ResourcesSetting::EncryptedFileListName).string(), list.string());
  } catch (const std::exception& failure) {
    Fail(std::string("file list: ") + failure.what());
    co_return;
  }
  // The Java side writes synchronously: the list is there now or never.
  if (!fs::exists(list) || !UpdateCon::Instance()->LoadFileList(list.string())) {
    Fail("the file list cannot be read");
    co_return;
  }
  // The last step that can fail. Everything before it worked on staged files, so an earlier error
  // leaves the installed content in place. The keys passed here are the same ones InstallComplete
  // stores.
  if (!staging_->Commit({{ServiceManager::ClientVersionKey, ServiceManager::AppVersion()},
                         {ServiceManager::ResVersionKey, ServiceManager::PackResVersion.ToInt()}},
                        error)) {
    Fail(error);
    co_return;
  }
  staging_.reset();
  InstallComplete();
}

void LocalResInstaller::OnDestroy() {
  OnInstallComplete = nullptr;
  // The extraction goes first because it writes into the folder that staging_ manages.
  extraction_.reset();
  // An unpacking cut short leaves its staging folder; the next start removes it.
  staging_.reset();
}

}  // namespace club
