#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace club {

// Puts unpacked content into the bundle folder so that the folder holds the old content whole or the
// new content whole, whatever fails and even when the process is killed part-way.
//
// An archive is unpacked into the staging folder's "new" folder and checked there; nothing in the
// target is touched until then. Commit writes a journal (atomically) that lists every staged file
// and the stored version keys, then moves each file into place by rename, a file it replaces going
// first into the staging folder's "old" folder. When every file is in place the journal is marked
// done (the commit point), the version keys are stored and the staging folder goes. A failure
// before the commit point moves everything back. Recover, at the next start, finishes a commit that
// passed its commit point (stores the keys), moves back one that did not, and removes whatever else
// an interrupted unpack left in the staging folder.
//
// Every step of a move, forward or back, is one rename, and each file's state can be told from which
// of "new/f" and "old/f" exist, so a move that is itself interrupted is undone the same way.
class StagedInstall {
 public:
  using VersionKeys = std::vector<std::pair<std::string, std::int32_t>>;

  static constexpr const char* FolderName = "staging";
  static constexpr const char* JournalName = "journal.json";

  // `staging` is a folder of its own beside the target, on the same file system.
  StagedInstall(std::filesystem::path staging, std::filesystem::path target);
  // "{persistent root}staging" for the persistent bundle folder.
  static StagedInstall ForBundleFolder();

  // The folder the archive is unpacked into.
  std::filesystem::path Incoming() const { return staging_ / "new"; }

  // Empties the staging folder (recovering an interrupted commit first) and makes Incoming. False
  // with `error` when the folder cannot be made.
  bool Begin(std::string& error);
  // Every file entry of the archive is staged with its listed size, and nothing else is staged.
  bool CheckAgainst(const std::filesystem::path& archive, std::string& error) const;
  // Moves the staged files into the target and stores `keys` in the stored preferences. False with
  // `error` (and the target as it was, the staging folder removed) when a move fails.
  bool Commit(const VersionKeys& keys, std::string& error);
  // Removes the staging folder (a failed or abandoned unpack).
  void Discard();

  // Finishes or undoes an interrupted commit and removes the staging folder. Returns what was done,
  // for the log: "" when there was nothing to do.
  std::string Recover();
  static std::string RecoverBundleFolder() { return ForBundleFolder().Recover(); }

  // Called with i before the i-th file is moved, and with the file count once the journal says
  // done, before the keys are stored (tests stop the process there).
  static inline std::function<void(std::size_t)> BeforeStep;

 private:
  std::filesystem::path JournalPath() const { return staging_ / JournalName; }
  std::filesystem::path Backups() const { return staging_ / "old"; }
  void WriteJournal(bool done, const std::vector<std::string>& files, const VersionKeys& keys) const;
  void MoveIn(const std::string& file) const;
  // Puts one journal file back as it was before the commit; throws when a rename fails.
  void MoveBack(const std::string& file) const;
  void RollBack(const std::vector<std::string>& files) const;
  std::string RecoverOrThrow();
  static bool StoreKeys(const VersionKeys& keys);

  std::filesystem::path staging_;
  std::filesystem::path target_;
};

}  // namespace club
