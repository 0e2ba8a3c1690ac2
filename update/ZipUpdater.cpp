/*
 * Drives the content package from server to installed files: StartUpdate fetches the readme,
 * CheckNetAndDownload may ask about mobile data, DownloadZip fetches and checks the package, and
 * UnzipZip unpacks it into a staging folder that OnUnzipDone commits. The readme in mReadme gives
 * the size and CRC that later steps rely on. Readme, download and package check failures show a
 * box whose button runs a step again, while unpacking failures and success end in Report.
 * Downloading and unpacking are coroutines that wait a frame between progress reports.
 */
#include "update/ZipUpdater.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <filesystem>
#include <optional>
#include <fmt/format.h>

#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/log/FailureNotice.h"
#include "core/text/FormatUtil.h"
#include "core/log/LogHelper.h"
#include "net/http/HttpAccessorManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "core/native/UnityPluginTools.h"
#include "services/bi/BIHelper.h"
#include "services/bi/BISingleValuePayload.h"
#include "update/PackageFiles.h"
#include "update/ServiceManager.h"
#include "update/StagedInstall.h"
#include "update/UpdateCon.h"
#include "update/UpdateCtrlState.h"
#include "update/UpdateUIControl.h"
#include "update/XmlHelper.h"
#include "platform/engine/AtomicFileWriter.h"

namespace club {

namespace fs = std::filesystem;

namespace {

// 100-nanosecond intervals since 1601-01-01 UTC, so that no cache answers the readme request.
std::int64_t FileTimeNow() {
  const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Nanoseconds since 1970 become 100-nanosecond steps, then the constant adds the span from 1601
  // to 1970 in those steps; a moment one second later gives a value larger by 10000000.
  return since1970.count() / 100 + 116444736000000000LL;
}

void QuitApp() {
  engine::Application::Quit();
}

}  // namespace

UpdateAction ZipUpdater::WhileAlive(void (ZipUpdater::*action)()) {
  // A box button may be pressed after the road's object is gone.
  engine::Ref<ZipUpdater> self(this);
  return [self, action] {
    if (ZipUpdater* live = self.Get()) (live->*action)();
  };
}

// The handler is stored before the branch, so it is in place for either path. A set Outcome takes
// over and no readme is requested here.
void ZipUpdater::StartUpdate(UpdateCheckHandler handler) {
  mUpdateCheck = std::move(handler);
  if (Outcome) {
    Outcome(*this);
    return;
  }
  LoadReadme();
}

void ZipUpdater::Report(bool ok, int code) {
  // Calls a copy, because the handler may replace mUpdateCheck or destroy this object while it
  // runs.
  UpdateCheckHandler handler = mUpdateCheck;
  if (handler) handler(ok, code);
}

std::string ZipUpdater::TempDir() {
  if (mTempDir.empty()) mTempDir = PackageFolder();
  return mTempDir;
}

std::string ZipUpdater::PackageFolder() {
  return ResourcePaths::PersistentRoot() + "/temp/";
}

std::string ZipUpdater::PackagePath() {
  return PackageFiles::VersionedPackagePath(TempDir(), ResourcesSetting::PlatformFolder(),
                                            ServiceManager::GetInstance()->ZipUpgradeVersion())
      .string();
}

// Also the retry action when the readme was missing or unusable, so each press sends a request
// with a new timestamp. A reply that comes after this object is gone is dropped.
void ZipUpdater::LoadReadme() {
  const std::string url =
      ServiceManager::GetInstance()->ReadmeFilePath() + "?timestamp=" + std::to_string(FileTimeNow());
  engine::Ref<ZipUpdater> self(this);
  TessorEngine::Http::HttpAccessorManager::instance()->StartRequestGet(
      url,
      [self](const std::string& text) {
        if (ZipUpdater* updater = self.Get()) updater->OnReadmeLoaded(text);
      },
      ReadmeTimeoutMs, false);
}

void ZipUpdater::OnReadmeLoaded(const std::string& text) {
  // Cleared first, so a failed retry cannot leave an earlier readme in use.
  mReadme.reset();
  if (!text.empty() && text.find("[error]") == std::string::npos) {
    const std::string readme = ServiceManager::GetInstance()->ReadmeFilePath();
    try {
      mReadme = Tessor::Common::XmlHelper::FromXmlText<Tessor::Common::ReadMeFile>(text);
      // A package of no bytes cannot be checked, nor be one: the readme is wrong.
      if (mReadme->packageSize < MinPackageSize) {
        // Reset before the throw, because the catch below only logs and reports, and the check
        // after it relies on mReadme being empty for every failure.
        mReadme.reset();
        throw std::runtime_error("'packageSize' is 0, outside " + std::to_string(MinPackageSize) + " to " +
                                 std::to_string(std::numeric_limits<std::uint32_t>::max()));
      }
      LogHelper::Log("load readme file success!!!!!");
    } catch (const std::exception& error) {
      LogHelper::Warning(std::string("load readme file is error!!!!!") + " " + error.what());
      std::string reason = error.what();
      constexpr std::string_view xmlPrefix = "There is an error in XML document: ";
      // Number's messages start with this prefix, so "There is an error in XML document:
      // 'packageCrc' is not a number" is shortened to "'packageCrc' is not a number". A parse
      // error goes on with a bracket instead of the colon and is kept whole.
      if (reason.starts_with(xmlPrefix)) reason.erase(0, xmlPrefix.size());
      FailureNotice::Report("the content package's readme " + readme + " is not usable", reason);
    }
  } else {
    LogHelper::Warning("load readme file is null!!!!!");
  }
  if (!mReadme) {
    // Without the readme the package cannot be checked: ask for it again.
    UpdateUIControl::Instance()->SetUpdateState(
        UpdateCtrlState::CC_NotNetwork, {MsgBoxKind::E_Error, UpdateCodes::NoPackage,
                                         WhileAlive(&ZipUpdater::LoadReadme), UpdateAction(QuitApp)});
    return;
  }
  CheckNetAndDownload();
}

void ZipUpdater::CheckNetAndDownload() {
  const bool carrier = engine::Application::GetInternetReachability() ==
                       engine::NetworkReachability::ReachableViaCarrierDataNetwork;
  // The question is put only when the package is known to exceed QuietDownloadSize, mobile use has
  // not been allowed yet and the connection is by carrier; otherwise the download starts at once.
  // A size equal to the limit still counts as quiet.
  if (!mReadme || mReadme->packageSize <= QuietDownloadSize || ServiceManager::isUseMobile() || !carrier) {
    StartCoroutine(DownloadZip());
    return;
  }
  UpdateUIControl::Instance()->SetUpdateState(
      UpdateCtrlState::CC_NotNetwork,
      {MsgBoxKind::E_Notice, NotOnWifi, WhileAlive(&ZipUpdater::AllowMobileDownload),
       UpdateAction(QuitApp)});
}

void ZipUpdater::AllowMobileDownload() {
  // Set before the download so that a retry through CheckNetAndDownload does not ask again.
  ServiceManager::isUseMobile(true);
  StartCoroutine(DownloadZip());
}

bool ZipUpdater::CheckZipFile(const std::string& path) const {
  if (!mReadme) return false;
  return PackageFiles::CheckPackage(path, mReadme->packageSize, mReadme->packageCrc);
}

bool ZipUpdater::SaveFileList(const OrvaneDLInfo& list) {
  try {
    const std::string text = list.ToJson();
    engine::AtomicFileWriter::Write(UpdateCon::LocalFileListPath(), std::string_view(text));
    return true;
  } catch (const std::exception& error) {
    LogHelper::Error(std::string("save file list failed: ") + error.what());
    return false;
  }
}

engine::Task ZipUpdater::DownloadZip() {
  ServiceManager* service = ServiceManager::GetInstance();
  const std::int32_t version = service->ZipUpgradeVersion();
  std::error_code ignored;
  fs::create_directories(TempDir(), ignored);
  // Partial files of other versions never get appended to: they go.
  PackageFiles::RemoveStalePackages(TempDir(), ResourcesSetting::PlatformFolder(), version);
  // Fixed once here, so that the download, the check and the unpacking work on the same file.
  const std::string packagePath = PackagePath();
  // One downloader is kept across attempts, so it is reset before each start.
  if (!mFileDownloader) mFileDownloader = std::make_unique<HttpFileDownloader>();
  mFileDownloader->Reset();
  mFileDownloader->StartDownload(service->ZipDataPath(), packagePath);
  UpdateUIControl* ui = UpdateUIControl::Instance();
  while (!mFileDownloader->IsDone()) {
    const float progress = mFileDownloader->Progress();
    std::string text;
    if (mReadme && mReadme->packageSize != 0) {
      // Multiplied as double because a float holds about 7 digits, too few for large sizes. At
      // progress 0.5 and a size of 10485760 this gives 5242880 bytes.
      const auto bytes = static_cast<std::uint64_t>(static_cast<double>(progress) * mReadme->packageSize);
      text = fmt::format("{0}:{1}:{2}:{3}", progress, 1, FormatUtil::FormatMegabytes(bytes),
                         FormatUtil::FormatMegabytes(mReadme->packageSize));
    } else {
      text = fmt::format("{0}:{1}", progress, 1);
    }
    ui->SetUpdateState(UpdateCtrlState::CC_DownloadFile, {text});
    co_await engine::NextFrame{};
  }
  if (mFileDownloader->IsFailed()) {
    FailureNotice::Report("the content package " + service->ZipDataPath() + " cannot be downloaded",
                          mFileDownloader->FailureText());
    const UpdateAction retry = WhileAlive(&ZipUpdater::CheckNetAndDownload);
    if (engine::Application::GetInternetReachability() != engine::NetworkReachability::NotReachable) {
      ui->SetUpdateState(UpdateCtrlState::CC_NotNetwork,
                         {MsgBoxKind::E_Error, UpdateCodes::NoPackage, retry, UpdateAction(QuitApp)});
    } else {
      // The empty std::any holds slot 3, so that the label lands in slot 4, where ShowMsgBoxSingle
      // reads it.
      ui->SetUpdateState(UpdateCtrlState::CC_NotNetwork, {MsgBoxKind::E_NoConnect, UpdateCodes::NoService,
                                                          retry, std::any(), UpdateTextCodes::Reconnect});
    }
    co_return;
  }
  if (!CheckZipFile(packagePath)) {
    LogHelper::Warning("file check error!!!!!");
    fs::remove(packagePath, ignored);  // the retry starts from byte 0
    ui->SetUpdateState(UpdateCtrlState::CC_NotNetwork,
                       {MsgBoxKind::E_Error, BadPackage, WhileAlive(&ZipUpdater::CheckNetAndDownload),
                        UpdateAction(QuitApp)});
    co_return;
  }
  BIHelper::LogLoginProcessJson("hotfix_download", {std::any(BISingleValuePayload{std::to_string(version)})});
  co_await UnzipZip(packagePath);
}

// Counts the files, opens the staging folder, then starts the extraction into it; the order
// matters because the extraction writes to Incoming(). On failure both members are empty again,
// count may already be set and the package file is kept.
bool ZipUpdater::StartUnzip(const std::string& packagePath, int& count) {
  // Any failure to start the unpacking ends the road at once; nothing has touched the content yet.
  try {
    count = ArchiveExtraction::CountFiles(packagePath);
    staging_ = std::make_unique<StagedInstall>(StagedInstall::ForBundleFolder());
    std::string error;
    if (!staging_->Begin(error)) throw std::runtime_error(error);
    extraction_ = std::make_unique<ArchiveExtraction>();
    extraction_->Start(packagePath, staging_->Incoming());
    return true;
  } catch (const std::exception& error) {
    LogHelper::Warning(fmt::format("file({0}) unzip error :{1}", packagePath, error.what()));
    // The staging folder is left alone: it may hold the journal of an earlier install.
    extraction_.reset();
    staging_.reset();
    return false;
  }
}

void ZipUpdater::FailUnzip(const std::string& packagePath, const std::string& why) {
  LogHelper::Error(fmt::format("the package {0} cannot be installed, the installed content is kept: {1}",
                               packagePath, why));
  FailureNotice::Report("the content package " + packagePath + " cannot be installed", why);
  // No staging exists yet when UnpackRefusal turned the package down.
  if (staging_) staging_->Discard();
  staging_.reset();
  // The package is what failed: the next road fetches it again.
  std::error_code ignored;
  fs::remove(packagePath, ignored);
  // Last, so the handler runs after the staging folder and the package have been dealt with.
  Report(false, UnpackFailed);
}

// Returns the reason not to unpack, or an empty string to go ahead. The limit grows with the
// stated size: if the ratio were 10 and the allowance 1000, a package of 500 bytes could list up
// to 6000.
std::string ZipUpdater::UnpackRefusal(const std::string& packagePath) const {
  const std::optional<ArchiveExtraction::Listing> listing = ArchiveExtraction::List(packagePath);
  // An archive that cannot be listed fails in the unpacking, with the plug-in's own words.
  if (!listing || !mReadme) return {};
  const std::uint64_t stated = mReadme->packageSize;
  const std::uint64_t allowed = stated * MaxUnpackRatio + UnpackAllowanceBytes;
  if (listing->totalBytes > allowed) {
    return fmt::format("it lists {0} bytes of files, more than a package of {1} bytes may hold ({2})",
                       listing->totalBytes, stated, allowed);
  }
  const std::int64_t freeMegabytes = com::Tarvos::plugin::tools::UnityPluginTools::FreeDiskSize();
  // A negative figure skips the test, and must be ruled out before the cast, which would make it
  // huge. With 2 MB free, 2097152 listed bytes pass and 2097153 are refused.
  if (freeMegabytes >= 0 && listing->totalBytes > static_cast<std::uint64_t>(freeMegabytes) * 1024 * 1024) {
    return fmt::format("it lists {0} bytes of files and the disk has {1} MB free", listing->totalBytes,
                       freeMegabytes);
  }
  return {};
}

// packagePath is taken by value so that the coroutine owns it across its suspensions.
engine::Task ZipUpdater::UnzipZip(std::string packagePath) {
  if (const std::string refusal = UnpackRefusal(packagePath); !refusal.empty()) {
    FailUnzip(packagePath, refusal);
    co_return;
  }
  int count = 0;
  // StartUnzip has cleaned up after itself, so only the report remains; FailUnzip would also
  // delete the package.
  if (!StartUnzip(packagePath, count)) {
    Report(false, UnpackFailed);
    co_return;
  }
  UpdateUIControl* ui = UpdateUIControl::Instance();
  // Called directly, so only the text changes and curState waits for the first CC_UnzipFile
  // report.
  ui->ShowTextByCode({UpdateTextCodes::Unzip});
  // One progress step a frame while the extraction runs, then the last count shown once more.
  const auto showProgress = [this, ui, count] {
    ui->SetUpdateState(UpdateCtrlState::CC_UnzipFile,
                       {fmt::format(" {0}:{1}", extraction_->ExtractedFiles(), count)});
  };
  while (true) {
    showProgress();
    LogHelper::Warning(fmt::format("progress[0]:{0}", extraction_->ExtractedFiles()));
    if (extraction_->IsDone()) break;
    co_await engine::NextFrame{};
  }
  showProgress();
  LogHelper::Log(fmt::format("unzip time = {0}s!!!!!!", extraction_->ElapsedSeconds()));
  LogHelper::Log(fmt::format(" count progress[0]:{0}", extraction_->ExtractedFiles()));
  if (!extraction_->Succeeded()) {
    LogHelper::Warning(fmt::format("!!!lzres != 1:{0} {1}", extraction_->Result(), extraction_->ErrorText()));
    FailUnzip(packagePath, extraction_->ErrorText());
    co_return;
  }
  ui->SetUpdateState(UpdateCtrlState::CC_UnzipFile, {std::string("1:1")});
  OnUnzipDone(packagePath);
}

void ZipUpdater::OnUnzipDone(const std::string& packagePath) {
  // The server's list goes in with the package's files, so that list and content change together.
  const auto& list = UpdateCon::Instance()->mServerDataListInfo;
  if (!list) {
    FailUnzip(packagePath, "no file list came with the package");
    return;
  }
  std::string error;
  // Runs before filelist.txt is added, so that file takes no part in the check.
  if (!staging_->CheckAgainst(packagePath, error)) {
    FailUnzip(packagePath, error);
    return;
  }
  try {
    engine::AtomicFileWriter::Write(staging_->Incoming() / "filelist.txt", std::string_view(list->ToJson()));
  } catch (const std::exception& failure) {
    FailUnzip(packagePath, std::string("save file list failed: ") + failure.what());
    return;
  }
  // The version goes to Commit together with the files instead of being stored here on its own.
  if (!staging_->Commit({{ServiceManager::ResVersionKey, ServiceManager::GetInstance()->ZipUpgradeVersion()}},
                        error)) {
    FailUnzip(packagePath, error);
    return;
  }
  staging_.reset();
  std::error_code ignored;
  fs::remove(packagePath, ignored);
  BIHelper::LogLoginProcess("hotfix_unzip");
  Report(true, 0);
}

void ZipUpdater::OnDestroy() {
  if (mFileDownloader) mFileDownloader->SetCancel(true);
  // The extraction goes before the staging object whose folder it writes to.
  extraction_.reset();
  // An unpacking cut short leaves its staging folder; the next start removes it.
  staging_.reset();
}

}  // namespace club
