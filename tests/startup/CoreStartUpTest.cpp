#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/log/LogFileWriter.h"
#include "core/log/LogManager.h"
#include "startup/CoreStartUp.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/FileBytes.h"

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

}  // namespace
}  // namespace club::test
