#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/loaders/ResourcePaths.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "assets/web/AvatarManager.h"
#include "assets/web/LoadWebImageMgr.h"
#include "core/log/LogClient.h"
#include "core/log/LogFileWriter.h"
#include "core/log/LogManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "startup/CoreStartUp.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/StaleTemps.h"
#include "update/StagedInstall.h"

namespace club::test {
namespace {

using CoreStartUpTest = CoreFixture;

// The start removes what writers of a killed run left anywhere in the data folder (the asset map's
// readable copy, the first install's deciphered archive), and says so; the content stays.
TEST_F(CoreStartUpTest, StartRemovesTheTemporariesOfAKilledRun) {
  CoreStartUp::Stop();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string ended = std::to_string(child);
  const std::filesystem::path data = dataDir.Path();
  const std::filesystem::path left[] = {data / ("AssetBundle/0a1b2c.txt.tmp-" + ended + "-77-0"),
                                        data / ("androidBundle.7z.tmp-" + ended + "-77-1")};
  for (const auto& file : left) test_support::WriteFile(file, "part");
  test_support::WriteFile(data / "AssetBundle/0a1b2c.txt", "map");
  console.Clear();
  CoreStartUp::Run();
  for (const auto& file : left) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(test_support::ReadFile(data / "AssetBundle/0a1b2c.txt"), "map");
  EXPECT_EQ(console.CountContaining(engine::LogType::Log, "removed 2 unfinished temporary files of an earlier run"),
            1u);
  // ... and the log file has it too: the line is written once the file log is open.
  LogManager* logs = LogManager::GetInstance();
  const std::filesystem::path current = LogFileWriter::CurrentPath(logs->GetFilePathBase());
  logs->GetShared().Writer()->Close();
  EXPECT_NE(test_support::ReadFile(current).find("removed 2 unfinished temporary files of an earlier run"),
            std::string::npos);
}

// No writer sweeps its own temporaries: the start's one sweep reaches every writer's place (the stored
// preferences, the web image, avatar and video caches, the install journal, the log cache) and
// leaves the writers' files and this run's own temporaries.
TEST_F(CoreStartUpTest, TheOneSweepReachesEveryWritersTemporaries) {
  const std::filesystem::path staging = ResourcePaths::PersistentRoot() + StagedInstall::FolderName;
  const std::filesystem::path targets[] = {
      engine::PlayerPrefs::GetFilePath(),
      LoadWebImageMgr::PicsFolder() / "b876851593b9e119ed73f38561576bda.png",
      std::filesystem::path(AvatarManager::Folder()) / "7.png",
      LoadWebVideoMgr::VideoFolder() / "b876851593b9e119ed73f38561576bda.mp4",
      staging / StagedInstall::JournalName,
      LogClient::CachePath(),
  };
  std::vector<std::filesystem::path> stale;
  for (const auto& target : targets) {
    test_support::WriteFile(target, "whole");
    stale.push_back(test_support::EndedWritersTemp(target));
    test_support::WriteFile(stale.back(), "part");
  }
  std::filesystem::path ours = targets[0];
  ours += ".tmp-" + std::to_string(::getpid()) + "-1-2";
  test_support::WriteFile(ours, "being written");
  EXPECT_EQ(CoreStartUp::RemoveStaleTemps(), static_cast<int>(stale.size()));
  for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  for (const auto& target : targets) EXPECT_EQ(test_support::ReadFile(target), "whole") << target;
  EXPECT_TRUE(std::filesystem::exists(ours));
}

}  // namespace
}  // namespace club::test
