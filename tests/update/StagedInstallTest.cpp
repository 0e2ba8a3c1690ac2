/*
 * Checks that a staged install is all or nothing: after a commit, a kill or a failed move, the
 * target folder and the stored version key must both be old or both be new. The fixture writes an
 * installed tree and a staged package to real folders, and the tests compare whole trees read back
 * as maps from path to bytes. For the kill cases a forked child runs Commit and dies at a chosen
 * step, then the parent calls Recover as the next start would. What the child did in memory is
 * lost, so Recover has just the disk to work from.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/engine/PlayerPrefs.h"
#include "tests/update/UpdateFixture.h"
#include "update/StagedInstall.h"

namespace club::test {
namespace {

namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>;

// Every regular file below the folder, by relative path.
Tree ReadTree(const fs::path& root) {
  Tree tree;
  // A missing folder reads as an empty tree, so the tests can read a folder that a case never
  // creates, such as `outside` in the first failing move.
  if (!fs::exists(root)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    tree[fs::relative(entry.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return tree;
}

void WriteTree(const fs::path& root, const Tree& tree) {
  for (const auto& [name, bytes] : tree) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
}

// The installed folder and a staged package: two files replace installed ones, one is new, one
// installed file is not in the package.
class StagedInstallTest : public UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    WriteTree(target, oldContent);
    WriteTree(staging.Incoming(), package);
    // Version 1 has to be saved, not just set: CommitKilledAt unloads the preferences, and after
    // that a 1 can only come from storage.
    engine::PlayerPrefs::SetInt("ResVersionKey", 1);
    engine::PlayerPrefs::Save();
  }
  void TearDown() override {
    StagedInstall::BeforeStep = nullptr;
    UpdateFixture::TearDown();
  }
  // Commits in a child process that is killed with SIGKILL before step `killAt` (a move, or the
  // step after the commit point); then this process, as the next start, recovers.
  void CommitKilledAt(std::size_t killAt) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The hook is set in the child's copy of memory only, so the parent's Recover runs without
      // it.
      StagedInstall::BeforeStep = [killAt](std::size_t step) {
        if (step == killAt) ::raise(SIGKILL);
      };
      std::string error;
      // Reaching the end means killAt lay beyond the last step. `_exit` then leaves without
      // running the exit handlers and stream flushes inherited from the test process, and the
      // parent's signal check fails.
      staging.Commit({{"ResVersionKey", 2}}, error);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the commit ran to its end";
    engine::PlayerPrefs::Unload();  // the next start reads the stored preferences afresh
    EXPECT_FALSE(staging.Recover().empty());
  }

  Tree oldContent = {{"lua/a.bundle", "old a"}, {"lua/sub/b.bundle", "old b"}, {"conf/keep.dat", "kept"}};
  Tree package = {{"lua/a.bundle", "new a"}, {"lua/sub/b.bundle", "new b"}, {"lua/sub/c.bundle", "new c"}};
  // The paths must stay declared above `staging`, because members are initialised in declaration
  // order and `staging` is built from both.
  fs::path target = dataDir.Path() / "bundles";
  fs::path stagingFolder = dataDir.Path() / "staging";
  StagedInstall staging{stagingFolder, target};

  // Lays the package over the old tree: a and b change, c is added, and conf/keep.dat stays "kept"
  // because the package doesn't name it.
  Tree NewContent() const {
    Tree tree = oldContent;
    for (const auto& [name, bytes] : package) tree[name] = bytes;
    return tree;
  }
};

TEST_F(StagedInstallTest, CommitMovesEveryFileAndStoresTheKeys) {
  std::string error;
  ASSERT_TRUE(staging.Commit({{"ResVersionKey", 2}}, error)) << error;
  EXPECT_EQ(ReadTree(target), NewContent());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ResVersionKey", 0), 2);
  EXPECT_FALSE(fs::exists(stagingFolder));
}

// The package's files are moved in sorted order (lua/a, lua/sub/b, lua/sub/c); step 3 comes after
// the commit point, before the keys are stored.
TEST_F(StagedInstallTest, AKillDuringTheMoveLeavesTheOldContentOrTheNewWholeAtTheNextStart) {
  struct Case {
    std::size_t killAt;
    bool newContent;
  };
  // With a kill at 2, a and b are already replaced, so Recover must bring back "old a" and "old b"
  // and the key stays 1. With a kill at 3 all three files are in place and Recover goes forward
  // instead, storing key 2.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.killAt);
    fs::remove_all(target);
    fs::remove_all(stagingFolder);
    WriteTree(target, oldContent);
    WriteTree(staging.Incoming(), package);
    engine::PlayerPrefs::SetInt("ResVersionKey", 1);
    engine::PlayerPrefs::Save();
    CommitKilledAt(c.killAt);
    EXPECT_EQ(ReadTree(target), c.newContent ? NewContent() : oldContent);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ResVersionKey", 0), c.newContent ? 2 : 1);
    EXPECT_FALSE(fs::exists(stagingFolder));
  }
}

TEST_F(StagedInstallTest, AMoveThatFailsPutsTheOldContentBack) {
  struct Case {
    const char* name;
    std::function<void()> spoil;  // makes the move of lua/sub/c fail
  };
  const fs::path outside = dataDir.Path() / "outside";
  // In the first case a folder occupies the place of c.bundle. By the sorted order a and b have
  // been moved by then, so the failure also tests that they are put back.
  const std::vector<Case> cases = {
      {"a folder where a file goes", [&] { fs::create_directories(target / "lua/sub/c.bundle/x"); }},
      {"a link to a folder outside",
       [&] {
         fs::create_directories(outside);
         // lua/sub moves out together with b.bundle and a link takes its place, so
         // target/lua/sub/b.bundle still resolves but lies outside the target.
         fs::rename(target / "lua/sub", outside / "sub");
         fs::create_directory_symlink(outside / "sub", target / "lua/sub");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(target);
    fs::remove_all(outside);
    WriteTree(target, oldContent);
    WriteTree(staging.Incoming(), package);
    c.spoil();
    const Tree before = ReadTree(target);
    // ReadTree doesn't descend into linked folders, so a write through the link would not show in
    // `before`; the outside folder needs its own snapshot.
    const Tree outsideBefore = ReadTree(outside);
    std::string error;
    EXPECT_FALSE(staging.Commit({{"ResVersionKey", 2}}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadTree(target), before);
    EXPECT_EQ(ReadTree(outside), outsideBefore) << "nothing was written through the link";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ResVersionKey", 0), 1);
    EXPECT_FALSE(fs::exists(stagingFolder));
  }
}

TEST_F(StagedInstallTest, AStagingFolderWithoutJournalIsRemovedAtTheNextStart) {
  // SetUp staged a package and no Commit ran, so there is no journal to act on and the folder is
  // simply dropped.
  EXPECT_EQ(staging.Recover(), "removed the staging folder of an unfinished unpack");
  EXPECT_FALSE(fs::exists(stagingFolder));
  EXPECT_EQ(ReadTree(target), oldContent);
  EXPECT_EQ(staging.Recover(), "") << "nothing left to do";
}

}  // namespace
}  // namespace club::test
