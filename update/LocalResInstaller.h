#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "update/ArchiveExtraction.h"
#include "update/StagedInstall.h"

namespace club {

// The first install: has the Java side copy and decipher the packaged archive, checks the free
// space, unpacks the archive on a worker thread into a staging folder while the screen shows the
// progress, deciphers the file list it carries and loads it as the local list, then puts the staged
// files and the two version keys in place together (StagedInstall) and calls OnInstallComplete once.
//
// The worker's done flag ends the unpacking; any result but 1, a copy that fails, an archive with
// no file, a file list that cannot be deciphered or loaded all end in the one-button error box
// -22505 (its button installs again, while the installer lives) with the installed content as it
// was and no version key stored.
class LocalResInstaller : public engine::MonoBehaviour {
 public:
  static constexpr int FailedInstall = -22505;
  static constexpr int NoSpace = -22517;
  static constexpr int CountRepeats = 1000;

  std::function<void()> OnInstallComplete;

  void StartInstall();
  static bool HasEnoughSpace();
  static int GetArchiveFileCount(const std::string& archivePath);
  void InstallComplete();

  // The extraction of the running install (progress, result, done flag).
  const ArchiveExtraction* Extraction() const { return extraction_.get(); }

  // Replaces what StartInstall does (tests); the installer is passed in.
  static inline std::function<void(LocalResInstaller&)> Outcome;

 protected:
  void OnDestroy() override;

 private:
  engine::Task CopyLocalRes();
  bool StartUnzip(const std::string& archive, std::string& error);
  // Logs, drops the staging folder and shows the -22505 box.
  void Fail(const std::string& why);

  std::unique_ptr<ArchiveExtraction> extraction_;
  std::unique_ptr<StagedInstall> staging_;
};

}  // namespace club
