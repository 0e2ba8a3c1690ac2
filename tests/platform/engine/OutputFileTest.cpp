/*
 * Checks that OutputFile::Write picks its method by what is at the path: regular files get
 * replaced, links are followed, FIFOs and devices are written in place, and folders are refused.
 * OutputFile::Problem gives the reason alone, as text that is empty when there is none, while
 * Write throws with that reason after the path. The tests work in a temporary folder and inspect
 * the kind of file as well as its contents.
 */
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/OutputFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Turns the outcome of a write into text, empty for success and the exception's message otherwise,
// so that one comparison checks both whether it failed and why.
std::string WhatWriting(const fs::path& path, const std::string& text) {
  try {
    OutputFile::Write(path, text);
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

TEST(OutputFile, NewAndRegularFilesAreReplacedAndALinkKeepsItsPlace) {
  test_support::TempDir dir;
  const fs::path report = dir.Path() / "report.json";
  EXPECT_EQ(WhatWriting(report, "first"), "");
  EXPECT_EQ(WhatWriting(report, "second"), "");
  EXPECT_EQ(test_support::ReadFile(report), "second");

  // The link stays a link; what it points to gets the output (also when it does not exist yet).
  const fs::path link = dir.Path() / "link.json";
  test_support::PlantLink(link, report);
  EXPECT_EQ(WhatWriting(link, "through the link"), "");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(test_support::ReadFile(report), "through the link");
  const fs::path dangling = dir.Path() / "dangling.png";
  test_support::PlantLink(dangling, dir.Path() / "made.png");
  EXPECT_EQ(WhatWriting(dangling, "png"), "");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dangling)));
  EXPECT_EQ(test_support::ReadFile(dir.Path() / "made.png"), "png");
}

// A FIFO or a device is written in place and stays what it was; a FIFO nobody reads is refused at
// once instead of waited for; a folder takes no output.
TEST(OutputFile, FifosAndDevicesAreWrittenInPlaceNeverRenamedOver) {
  test_support::TempDir dir;
  // Opening a FIFO for writing normally blocks until a reader appears, so a regression here would
  // show as a hang and not as a failed check.
  const test_support::HangGuard guard(20);
  EXPECT_EQ(WhatWriting("/dev/null", "dropped"), "");
  EXPECT_TRUE(test_support::IsCharacterDevice("/dev/null"));
  EXPECT_EQ(OutputFile::Problem("/dev/null"), "");

  const fs::path fifo = dir.Path() / "fifo";
  test_support::PlantFifo(fifo);
  // Having no reader is not reported by Problem; it comes to light only when the write is tried.
  EXPECT_EQ(OutputFile::Problem(fifo), "");
  EXPECT_EQ(WhatWriting(fifo, "lost"), "cannot write " + fifo.string() + ": it is a FIFO that nobody reads");
  EXPECT_TRUE(test_support::IsFifo(fifo));

  // O_NONBLOCK lets the read end open at once with no writer present. It has to be open before the
  // write, which would otherwise be refused as above.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(WhatWriting(fifo, "{\"frames\": 2}"), "");
  char buffer[64] = {};
  // The short text waits in the pipe while the read end stays open, so one thread can write first
  // and read afterwards.
  const ssize_t got = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "{\"frames\": 2}");
  EXPECT_TRUE(test_support::IsFifo(fifo));
  // No temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

  const fs::path link = dir.Path() / "to-fifo";
  test_support::PlantLink(link, fifo);
  // The reader has been closed, so the FIFO refuses again; the message names the link's target and
  // not the link.
  EXPECT_EQ(WhatWriting(link, "lost"), "cannot write " + fifo.string() + ": it is a FIFO that nobody reads");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));

  fs::create_directory(dir.Path() / "folder");
  EXPECT_EQ(OutputFile::Problem(dir.Path() / "folder"),
            (dir.Path() / "folder").string() + " is a folder, which takes no output");
  EXPECT_EQ(WhatWriting(dir.Path() / "folder", "x"),
            "cannot write " + (dir.Path() / "folder").string() + ": it is a folder, which takes no output");
}

}  // namespace
}  // namespace engine
