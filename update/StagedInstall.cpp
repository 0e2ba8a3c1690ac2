/*
 * Installs unpacked content so that an interrupted move can be finished or undone at a later
 * start. Begin clears leftovers and makes the incoming folder, CheckAgainst compares what was
 * unpacked there with the archive's list, and Commit moves the files into the target and stores
 * the version keys. A journal written before the first move and again after the last tells Recover
 * which way to go: not done means roll back, done means only the keys are left to store. The
 * staging folder is removed last, because its presence is what makes Recover act.
 */
#include "update/StagedInstall.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "assets/loaders/ResourcePaths.h"
#include "core/log/LogHelper.h"
#include "platform/archive/EntryPath.h"
#include "platform/archive/SevenZipReader.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RegularFile.h"

namespace club {

namespace fs = std::filesystem;

namespace {

// Asks about the path itself, so a link counts as present even when its target is gone. A path
// that cannot be examined counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

void Rename(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::rename(from, to);
}

// Makes the folders of `relative` below `root`, refusing a link or a file in the way, so that a
// move never lands outside the root.
void MakeRealFolders(const fs::path& root, const fs::path& relative) {
  // Checks one folder at a time because create_directories would accept a link to a folder. For
  // "a/b/c.bin" it checks or makes "a" and then "a/b"; the file name is left out.
  fs::create_directories(root);
  fs::path folder = root;
  for (const fs::path& segment : relative.parent_path()) {
    folder /= segment;
    const fs::file_status status = fs::symlink_status(folder);
    if (!fs::exists(status)) {
      fs::create_directory(folder);
    } else if (!fs::is_directory(status) || fs::is_symlink(status)) {
      throw std::runtime_error("\"" + folder.string() + "\" is in the way (not a folder)");
    }
  }
}

}  // namespace

StagedInstall::StagedInstall(fs::path staging, fs::path target)
    : staging_(std::move(staging)), target_(std::move(target)) {}

StagedInstall StagedInstall::ForBundleFolder() {
  return StagedInstall(ResourcePaths::PersistentRoot() + FolderName, ResourcePaths::PersistentBundleDir());
}

// Has to run before unpacking, since recovery may remove the whole staging folder.
bool StagedInstall::Begin(std::string& error) {
  const std::string recovered = Recover();
  if (!recovered.empty()) LogHelper::Warning(recovered);
  std::error_code ec;
  // Recovery leaves the folder when an undo or a key save failed. Unpacking over it would mix new
  // files with a journal that is still needed, so the install is refused.
  if (Exists(staging_)) {
    error = "the staging folder \"" + staging_.string() + "\" could not be cleared";
    return false;
  }
  fs::create_directories(Incoming(), ec);
  if (ec) {
    error = "cannot make the staging folder \"" + Incoming().string() + "\": " + ec.message();
    return false;
  }
  return true;
}

// Checks both directions: each file entry must be staged as a regular file of the listed size, and
// no other file may be there. Only sizes are compared, not contents. Folders are passed over, so
// an extra empty one does not fail the check.
bool StagedInstall::CheckAgainst(const fs::path& archive, std::string& error) const {
  archives::SevenZipReader reader;
  std::vector<archives::ArchiveEntry> entries;
  if (!reader.List(archive, entries)) {
    error = reader.LastError();
    return false;
  }
  try {
    std::set<std::string> expected;
    for (const archives::ArchiveEntry& entry : entries) {
      if (entry.kind != archives::EntryKind::File) continue;
      archives::EntryPath split;
      std::string reason;
      if (!archives::SplitEntryPath(entry.path, split, reason) || split.segments.empty()) {
        error = "entry \"" + entry.path + "\": " + reason;
        return false;
      }
      fs::path relative;
      for (const std::string& segment : split.segments) relative /= segment;
      const fs::path staged = Incoming() / relative;
      if (!fs::is_regular_file(fs::symlink_status(staged)) || fs::file_size(staged) != entry.size) {
        error = "entry \"" + entry.path + "\" did not come out whole";
        return false;
      }
      // Kept with forward slashes, as is the relative path compared below, so that the two match
      // on platforms with another separator.
      expected.insert(relative.generic_string());
    }
    for (const auto& item : fs::recursive_directory_iterator(Incoming())) {
      const fs::file_status status = item.symlink_status();
      if (fs::is_directory(status)) continue;
      const std::string relative = fs::relative(item.path(), Incoming()).generic_string();
      if (!fs::is_regular_file(status) || expected.count(relative) == 0) {
        error = "unexpected \"" + relative + "\" in the staging folder";
        return false;
      }
    }
    return true;
  } catch (const std::exception& failure) {
    error = std::string("cannot check the staging folder: ") + failure.what();
    return false;
  }
}

// The keys are saved as pairs, such as ["name", 5], which RecoverOrThrow reads back by position;
// both sides must change together.
void StagedInstall::WriteJournal(bool done, const std::vector<std::string>& files, const VersionKeys& keys) const {
  nlohmann::json journal = {{"done", done}, {"files", files}, {"keys", nlohmann::json::array()}};
  for (const auto& [name, value] : keys) journal["keys"].push_back({name, value});
  engine::AtomicFileWriter::Write(JournalPath(), std::string_view(journal.dump()));
}

void StagedInstall::MoveIn(const std::string& file) const {
  const fs::path target = target_ / file;
  MakeRealFolders(target_, file);
  const fs::file_status status = fs::symlink_status(target);
  if (fs::is_directory(status)) throw std::runtime_error("a folder is in the way of \"" + file + "\"");
  // The old file is set aside before the new one comes in. MoveBack relies on this order to tell
  // from the files alone how far the move got.
  if (fs::exists(status)) Rename(target, Backups() / file);
  fs::rename(Incoming() / file, target);
}

// Works out the state from which copies exist. Staged with a backup means the old file was set
// aside but the new one not yet moved; not staged means the new one is in place, with a backup
// only if it replaced something. A second run after a broken-off undo gives the same result, since
// a file already put back is staged without a backup.
void StagedInstall::MoveBack(const std::string& file) const {
  const fs::path target = target_ / file;
  const fs::path incoming = Incoming() / file;
  const fs::path backup = Backups() / file;
  const bool staged = Exists(incoming);
  const bool backedUp = Exists(backup);
  if (staged && !backedUp) return;  // never moved
  // The new file (in place once its staged copy is gone) goes back to the staging folder first.
  if (!staged && Exists(target)) Rename(target, incoming);
  if (backedUp) fs::rename(backup, target);
}

// Takes the full list, not just the files that were moved, because MoveBack leaves untouched ones
// alone. The last move is undone first.
void StagedInstall::RollBack(const std::vector<std::string>& files) const {
  for (auto it = files.rbegin(); it != files.rend(); ++it) MoveBack(*it);
}

bool StagedInstall::StoreKeys(const VersionKeys& keys) {
  for (const auto& [name, value] : keys) engine::PlayerPrefs::SetInt(name, value);
  return engine::PlayerPrefs::Save();
}

bool StagedInstall::Commit(const VersionKeys& keys, std::string& error) {
  std::vector<std::string> files;
  try {
    // The list has to be taken before the first move, as moving empties the incoming folder.
    for (const auto& item : fs::recursive_directory_iterator(Incoming()))
      if (fs::is_regular_file(item.symlink_status()))
        files.push_back(fs::relative(item.path(), Incoming()).generic_string());
    // Directory iteration has no fixed order; sorting makes the moves and the indexes given to
    // BeforeStep repeatable.
    std::sort(files.begin(), files.end());
    // Must be written before any file moves: RecoverOrThrow takes a missing journal to mean that
    // the target was not touched.
    WriteJournal(false, files, keys);
  } catch (const std::exception& failure) {
    error = std::string("cannot start the move: ") + failure.what();
    Discard();
    return false;
  }
  try {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (BeforeStep) BeforeStep(i);
      MoveIn(files[i]);
    }
    // This is the turning point: an interruption before it is undone at the next recovery, one
    // after it is completed.
    WriteJournal(true, files, keys);
  } catch (const std::exception& failure) {
    error = std::string("cannot move the new content into place: ") + failure.what();
    try {
      RollBack(files);
      // Comes only after a complete roll-back, because discarding also removes the journal that a
      // repeated undo needs.
      Discard();
    } catch (const std::exception& undo) {
      // The journal stays, so the next start tries again.
      error += std::string("; moving the old content back failed too: ") + undo.what();
    }
    return false;
  }
  // With three files the hook gets 0, 1 and 2 before the moves and 3 here, between the finished
  // journal and the keys.
  if (BeforeStep) BeforeStep(files.size());
  if (!StoreKeys(keys)) {
    // The journal says done: the next start stores the keys again.
    LogHelper::Error("the version keys of the installed content could not be saved");
    return true;
  }
  Discard();
  return true;
}

void StagedInstall::Discard() {
  std::error_code ec;
  fs::remove_all(staging_, ec);
  if (ec) LogHelper::Warning("cannot remove the staging folder " + staging_.string() + ": " + ec.message());
}

// Returns a sentence on what was done, or an empty string when there was no staging folder.
// Exceptions become text too, so Begin can go on to its own check.
std::string StagedInstall::Recover() {
  try {
    return RecoverOrThrow();
  } catch (const std::exception& failure) {
    return std::string("could not look at the staging folder: ") + failure.what();
  }
}

std::string StagedInstall::RecoverOrThrow() {
  if (!Exists(staging_)) return {};
  if (!Exists(JournalPath())) {
    Discard();
    return "removed the staging folder of an unfinished unpack";
  }
  nlohmann::json journal;
  std::vector<std::string> files;
  VersionKeys keys;
  try {
    if (std::string why; !engine::RegularFile::Check(JournalPath(), &why)) {
      throw std::runtime_error(JournalPath().string() + " " + why);
    }
    std::ifstream in(JournalPath(), std::ios::binary);
    journal = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    files = journal.at("files").get<std::vector<std::string>>();
    for (const auto& key : journal.at("keys")) keys.emplace_back(key.at(0).get<std::string>(), key.at(1).get<std::int32_t>());
  } catch (const std::exception& failure) {
    LogHelper::Error(std::string("the install journal cannot be read, its staging folder is removed: ") +
                     failure.what());
    Discard();
    return "removed a staging folder with an unreadable journal";
  }
  // A journal without "done" counts as unfinished and is rolled back. When it is done, storing the
  // same keys again does no harm, and a failed save keeps the folder for another try.
  if (journal.value("done", false)) {
    if (!StoreKeys(keys)) return "an interrupted install is in place but its version keys could not be saved";
    Discard();
    return "finished an interrupted install of " + std::to_string(files.size()) + " files";
  }
  try {
    RollBack(files);
  } catch (const std::exception& failure) {
    LogHelper::Error(std::string("undoing an interrupted install failed: ") + failure.what());
    return "could not undo an interrupted install; it is tried again at the next start";
  }
  Discard();
  return "undid an interrupted install of " + std::to_string(files.size()) + " files; the content is as before";
}

}  // namespace club
