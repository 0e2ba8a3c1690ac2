#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AtomicFileWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended (and been reaped), as an interrupted writer's would be.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Only the temporaries of writers that are gone go, in every folder below the one swept; a live
// writer's (this process's), names that merely look alike and the targets themselves stay.
TEST(AtomicFileWriterTest, StartSweepRemovesTheTemporariesOfEndedWriters) {
  test_support::TempDir temp;
  const std::string ended = std::to_string(EndedProcess());
  const std::string live = std::to_string(::getpid());
  const struct {
    std::string name;
    bool removed;
  } files[] = {
      {"prefs.json", false},
      {"prefs.json.tmp-" + ended + "-17-0", true},
      {"AssetBundle/0a1b.txt.tmp-" + ended + "-5-12", true},
      {"AssetBundle/deep/androidBundle.7z.tmp-" + ended + "-1-3", true},
      {"AssetBundle/0a1b.txt.tmp-" + live + "-5-13", false},
      {"notes.tmp-" + ended, false},
      {"notes.tmp-" + ended + "-1-2-3", false},
      {"notes.tmp-x-1-2", false},
      {".tmp-" + ended + "-1-2", false},
      {"notes.tmp-" + ended + "-1-2.bak", false},
  };
  std::vector<std::string> kept;
  int removed = 0;
  for (const auto& file : files) {
    test_support::WriteFile(temp.Path() / file.name, "x");
    if (file.removed) {
      ++removed;
    } else {
      kept.push_back(file.name);
    }
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(AtomicFileWriter::RemoveStaleTempsUnder(temp.Path()), removed);
  EXPECT_EQ(FilesUnder(temp.Path()), kept);
  EXPECT_EQ(AtomicFileWriter::RemoveStaleTempsUnder(temp.Path() / "no such folder"), 0);
}

// A writer killed in the middle of its file leaves the temporary file, which the next start's sweep
// removes; the old content stays as it was.
TEST(AtomicFileWriterTest, WriterKilledInsideItsWriteLeavesNothingAfterTheSweep) {
  test_support::TempDir temp;
  const fs::path target = temp.Path() / "AssetBundle" / "map.txt";
  test_support::WriteFile(target, "old map");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::close(ready[0]);
    const fs::path part = AtomicFileWriter::MakeTempPath(target);
    const int fd = ::open(part.c_str(), O_WRONLY | O_CLOEXEC);
    const std::string half(4096, 'n');
    const bool wrote = fd >= 0 && ::write(fd, half.data(), half.size()) == static_cast<ssize_t>(half.size());
    const char signal = wrote ? '1' : '0';
    if (::write(ready[1], &signal, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(signal, '1');
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(FilesUnder(temp.Path()).size(), 2u);

  EXPECT_EQ(AtomicFileWriter::RemoveStaleTempsUnder(temp.Path()), 1);
  EXPECT_EQ(FilesUnder(temp.Path()), std::vector<std::string>{"AssetBundle/map.txt"});
  EXPECT_EQ(test_support::ReadFile(target), "old map");
}

}  // namespace
}  // namespace engine
