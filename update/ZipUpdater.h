#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "update/ArchiveExtraction.h"
#include "update/HttpFileDownloader.h"
#include "update/OrvaneDLInfo.h"
#include "update/ReadMeFile.h"
#include "update/StagedInstall.h"
#include "update/UpdateCtrlState.h"

namespace club {

// The package road for the step the update control offers: the readme, consent on a carrier network
// for a large package, the resumable download into a partial file keyed by the target version, the
// size and CRC-32 check, the unpacking on a worker thread into a staging folder, then the staged
// files, the new local list and "ResVersionKey" put in place together (StagedInstall). It calls the
// handler with (true, 0) after a package has been installed, or (false, -22514) when the unpacking
// cannot start, any entry fails or the move fails: the installed content then stays as it was. A package that fails its check is deleted and never
// unpacked (box -22515, its button downloads again from byte 0); a readme that is missing or cannot
// be read gives box -22512, whose button asks for it again.
class ZipUpdater : public engine::MonoBehaviour {
 public:
  using UpdateCheckHandler = std::function<void(bool ok, int code)>;

  static constexpr std::uint32_t QuietDownloadSize = 104857600;
  static constexpr int BadPackage = -22515;
  static constexpr int NotOnWifi = -22516;
  static constexpr int UnpackFailed = -22514;
  static constexpr int ReadmeTimeoutMs = 3000;
  // The least "packageSize" a readme may give (a package holds at least one byte).
  static constexpr std::uint32_t MinPackageSize = 1;
  // A package may list at most this many times the bytes its readme gives for it, plus
  // UnpackAllowanceBytes: content compresses a few times over, and only a crafted archive more.
  static constexpr std::uint64_t MaxUnpackRatio = 100;
  static constexpr std::uint64_t UnpackAllowanceBytes = 64ull * 1024 * 1024;

  UpdateCheckHandler mUpdateCheck;
  std::optional<Tessor::Common::ReadMeFile> mReadme;

  void StartUpdate(UpdateCheckHandler handler);
  void LoadReadme();
  void OnReadmeLoaded(const std::string& text);
  void CheckNetAndDownload();
  void AllowMobileDownload();
  bool CheckZipFile(const std::string& path) const;
  // Writes the list as "filelist.txt" of the bundle folder atomically; false (logged) on failure.
  static bool SaveFileList(const OrvaneDLInfo& list);
  // "{persistent root}/temp/".
  std::string TempDir();
  // The folder of the downloaded packages: "{persistent root}/temp/".
  static std::string PackageFolder();
  // The partial file of the target version in the temp folder.
  std::string PackagePath();

  // Replaces what StartUpdate does after storing the handler (tests).
  static inline std::function<void(ZipUpdater&)> Outcome;

  // Calls the stored handler once (it may start the next road, so a copy runs).
  void Report(bool ok, int code);

  const HttpFileDownloader* Downloader() const { return mFileDownloader.get(); }
  const ArchiveExtraction* Extraction() const { return extraction_.get(); }

 protected:
  void OnDestroy() override;

 private:
  // A box action that runs only while this road lives.
  UpdateAction WhileAlive(void (ZipUpdater::*action)());
  engine::Task DownloadZip();
  engine::Task UnzipZip(std::string packagePath);
  bool StartUnzip(const std::string& packagePath, int& count);
  // Why the package must not be unpacked (its listing passes what its readme's size allows, or the
  // free disk), before anything is unpacked; empty when it may.
  std::string UnpackRefusal(const std::string& packagePath) const;
  void OnUnzipDone(const std::string& packagePath);
  // Ends the road with (false, -22514): the staging folder and the package go, the content stays.
  void FailUnzip(const std::string& packagePath, const std::string& why);

  std::unique_ptr<HttpFileDownloader> mFileDownloader;
  std::unique_ptr<ArchiveExtraction> extraction_;
  std::unique_ptr<StagedInstall> staging_;
  std::string mTempDir;
};

}  // namespace club
